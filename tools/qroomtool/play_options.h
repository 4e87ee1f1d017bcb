#pragma once
// The options that qroomtool play and qroomtool solve share, which say how
// the play-test runs: -me, --no-mouse, --seed N and --frame-time H.
#include <cstddef>
#include <string>

#include "platform/headless/headless_backend.h"
#include "tools/qroomtool/command_help.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

inline constexpr OptionHelp kMeOption = {"-me", "", "several pushes at once, as qroomkit -t -me"};
inline constexpr OptionHelp kNoMouseOption = {"--no-mouse", "", "no mouse driver answers"};
inline constexpr OptionHelp kSeedOption = {"--seed", "N", "the random seed (default 1)"};
inline constexpr OptionHelp kFrameTimeOption = {
    "--frame-time", "H", "hundredths of a second each frame shown takes (default 2)"};

// Takes args[i], and its value after it, when it is one of them: true, with
// i at the last word taken, and complaint set when the value is not good.
bool TakePlayOption(ToolArgs args, size_t& i, HeadlessOptions& play, bool& multiplePushes,
                    std::string& complaint);

}  // namespace qrk
