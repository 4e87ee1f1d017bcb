#include "session/play_options.h"

#include <cstdint>

#include "platform/headless/play_script.h"

namespace qrk {

bool TakePlayOption(std::span<const std::string_view> args, size_t& i, RunOptions& run,
                    std::string& complaint) {
  const std::string_view a = args[i];
  if (a == "-me") {
    run.multiplePushes = true;
    return true;
  }
  if (a == "--no-mouse") {
    run.noMouse = true;
    return true;
  }
  if (a != "--seed" && a != "--frame-time") return false;
  if (i + 1 >= args.size()) {
    complaint = "unknown option or missing value: " + std::string(a);
    return true;
  }
  const std::string_view v = args[++i];
  if (a == "--seed") {
    const auto n = ParseWholeNumber<uint64_t>(v, 0, UINT64_MAX);
    if (!n) complaint = "--seed takes a whole number, not " + std::string(v);
    if (n) run.seed = *n;
  } else {
    const auto n = ParseWholeNumber<int32_t>(v, 0, kLongestFrameTime);
    if (!n) {
      complaint = "--frame-time takes hundredths of a second, 0 to " +
                  std::to_string(kLongestFrameTime) + ", not " + std::string(v);
    }
    if (n) run.frameTime = *n;
  }
  return true;
}

}  // namespace qrk
