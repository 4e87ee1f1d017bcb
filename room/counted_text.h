#pragma once
// A count as messages say it, with its noun in the singular or the plural.
#include <cstdint>
#include <string>
#include <string_view>

namespace qrk {

// "1 block", "3 blocks", "0 errors".
inline std::string CountedText(int64_t n, std::string_view thing) {
  return std::to_string(n) + " " + std::string(thing) + (n == 1 ? "" : "s");
}

}  // namespace qrk
