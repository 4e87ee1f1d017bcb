#pragma once
// The man pages, qroomtool(1) and qroomkit(6), in roff: qroomtool's from
// the table its --help comes from (tools/qroomtool/command_help.h), with
// a section for each command; qroomkit's from its usage and the keys of
// the play-test.
#include <string>

namespace qrk {

std::string QroomtoolManPage();
std::string QroomkitManPage();

}  // namespace qrk
