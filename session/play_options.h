#pragma once
// The options that qroomtool play and qroomtool solve share, which say how
// the play-test runs: -me, --no-mouse, --seed N and --frame-time H.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "session/play_settings.h"

namespace qrk {

// Takes args[i], and its value after it, when it is one of them: true, with
// i at the last word taken, and complaint set when the value is not good.
bool TakePlayOption(std::span<const std::string_view> args, size_t& i, RunOptions& run,
                    std::string& complaint);

}  // namespace qrk
