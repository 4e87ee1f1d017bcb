#pragma once
// The man pages, qroomtool(1) and qroomkit(6), in roff: qroomtool's from
// the table its --help comes from (tools/qroomtool/command_help.h), with
// a section for each command; qroomkit's from its usage and the keys of
// the play-test.
#include <span>
#include <string>
#include <string_view>

namespace qrk {

// The keys of qroomkit -t, as the man page and the README's table say them.
struct KeyHelp {
  std::string_view key, does;
};
std::span<const KeyHelp> PlayTestKeys();

std::string QroomtoolManPage();
std::string QroomkitManPage();

}  // namespace qrk
