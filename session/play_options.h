#pragma once
// The options that qroomtool play and qroomtool solve share, which say how
// the play-test runs: -me, --no-mouse, --seed N and --frame-time H.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "session/command_help.h"
#include "session/play_settings.h"

namespace qrk {

inline constexpr OptionHelp kMeOption = {"-me", "", "several pushes at once, as qroomkit -t -me"};
inline constexpr OptionHelp kNoMouseOption = {"--no-mouse", "", "no mouse driver answers"};
inline constexpr OptionHelp kSeedOption = {"--seed", "N", "the random seed (default 1)"};
inline constexpr OptionHelp kFrameTimeOption = {
    "--frame-time", "H", "hundredths of a second each frame shown takes (default 2)"};

// Takes args[i], and its value after it, when it is one of them: true, with
// i at the last word taken, and complaint set when the value is not good.
bool TakePlayOption(std::span<const std::string_view> args, size_t& i, RunOptions& run,
                    std::string& complaint);

}  // namespace qrk
