#pragma once
// A range of seeds of the random generator, as a command line gives it
// (--seeds A-B): the seeds a script is played with side by side, or that
// the search's script must clear with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrk {

// The most seeds a range may hold.
inline constexpr uint64_t kMostSeeds = 100000;

// The seeds from first to last.
std::vector<uint64_t> SeedRange(uint64_t first, uint64_t last);

// "A-B" (or "A"), A no greater than B, at most kMostSeeds of them; empty
// when the text is not such a range.
std::vector<uint64_t> ParseSeedRange(std::string_view text);

// "A-B", or "A" for one seed: the range of seeds, which are consecutive.
std::string SeedRangeText(const std::vector<uint64_t>& seeds);

// "cleared with 97 of 100 seeds".
std::string SeedsClearedText(size_t cleared, size_t seeds);

}  // namespace qrk
