/*
 * Lists the numbered room files and writes random play scripts for them as lines of text, each a
 * frame number and what happens then. A script grows action by action: a roll picks a key, a
 * pointer move, a click or drag, or a pause, and a random gap leads to the next. The caller's
 * generator supplies all the randomness and is advanced by it.
 */
#include "tests/support/random_script.h"

#include <algorithm>
#include <regex>

namespace qrk::test {

std::vector<std::filesystem::path> ShippedRooms() {
  std::vector<std::filesystem::path> rooms;
  // The whole name must match: 07-hall.txt is taken, 7-hall.txt is not.
  const std::regex name("[0-9][0-9]-.*\\.txt");
  for (const auto& e : std::filesystem::directory_iterator(QRK_SOURCE_DIR "/rooms")) {
    if (std::regex_match(e.path().filename().string(), name)) rooms.push_back(e.path());
  }
  // A directory is iterated in no particular order, so only the sort makes the list repeatable.
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

std::string RandomScript(std::mt19937& random, int64_t frames) {
  static const char* const kKeys[] = {"1",    "2",    "3",     "4",    "5",    "6",  "Up",
                                      "Down", "Left", "Right", "Home", "PgDn", "Ins"};
  auto below = [&](int n) { return static_cast<int>(random() % n); };
  auto pixel = [&] { return std::to_string(below(320)) + " " + std::to_string(below(200)); };
  std::string script;
  auto event = [&](int64_t frame, const std::string& what) {
    script += std::to_string(frame) + " " + what + "\n";
  };
  // The limit is tested only between actions, so a drag or pause begun just before it can put
  // events at or past frames. The frame never goes back, which keeps the script in order.
  for (int64_t f = 1 + below(20); f < frames; f += 1 + below(40)) {
    const int roll = below(100);
    if (roll < 45) {
      // The bound is the number of entries in kKeys and must change with it.
      event(f, std::string("key ") + kKeys[below(13)]);
    } else if (roll < 65) {
      event(f, "mouse " + pixel());
    } else if (roll < 93) {
      // A click or a drag: press, a few moves, release.
      const char* button = below(2) ? "left" : "right";
      event(f, "mouse " + pixel());
      event(f, std::string("press ") + button);
      for (int moves = below(4); moves > 0; --moves) event(f += 1 + below(5), "mouse " + pixel());
      event(f += 1 + below(10), std::string("release ") + button);
    } else {
      // A pause, ended by a key or by a click.
      event(f, "key P");
      // The pause lasts 5 to 104 frames.
      f += 5 + below(100);
      if (below(2)) {
        event(f, "key x");
      } else {
        event(f, "press left");
        event(f += 2, "release left");
      }
    }
  }
  return script;
}

}  // namespace qrk::test
