#include "session/seed_range.h"

#include "platform/headless/play_script.h"
#include "room/counted_text.h"

namespace qrk {

std::vector<uint64_t> SeedRange(uint64_t first, uint64_t last) {
  std::vector<uint64_t> seeds;
  for (uint64_t s = first; s <= last && s >= first; ++s) seeds.push_back(s);
  return seeds;
}

std::vector<uint64_t> ParseSeedRange(std::string_view text) {
  const size_t dash = text.find('-');
  const auto first = ParseWholeNumber<uint64_t>(text.substr(0, dash), 0, UINT64_MAX);
  const auto last = dash == std::string_view::npos
                        ? first
                        : ParseWholeNumber<uint64_t>(text.substr(dash + 1), 0, UINT64_MAX);
  if (!first || !last || *last < *first || *last - *first >= kMostSeeds) return {};
  return SeedRange(*first, *last);
}

std::string SeedRangeText(const std::vector<uint64_t>& seeds) {
  if (seeds.empty()) return {};
  std::string text = std::to_string(seeds.front());
  if (seeds.size() > 1) text += "-" + std::to_string(seeds.back());
  return text;
}

std::string SeedsClearedText(size_t cleared, size_t seeds) {
  return "cleared with " + std::to_string(cleared) + " of " +
         CountedText(static_cast<int64_t>(seeds), "seed");
}

}  // namespace qrk
