#pragma once
// The shipped rooms, and random play scripts for them: what the soak and
// the comparisons of the web build with the native one play.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace qrk::test {

// The room files of rooms/, in the order of their names.
std::vector<std::filesystem::path> ShippedRooms();

// Random play for the given number of frames, an event every 20 frames or
// so, in frame order: pushes, turns, pauses, pointer moves, drags and
// clicks.
std::string RandomScript(std::mt19937& random, int64_t frames);

}  // namespace qrk::test
