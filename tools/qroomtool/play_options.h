#pragma once
// The options that qroomtool play and qroomtool solve share, which say how
// the play-test runs: -me, --no-mouse, --seed N and --frame-time H.
#include <cstddef>
#include <string>

#include "platform/headless/headless_backend.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

// Takes args[i], and its value after it, when it is one of them: true, with
// i at the last word taken, and complaint set when the value is not good.
bool TakePlayOption(ToolArgs args, size_t& i, HeadlessOptions& play, bool& multiplePushes,
                    std::string& complaint);

}  // namespace qrk
