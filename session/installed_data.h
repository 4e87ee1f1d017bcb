#pragma once
// The game's data that a command needs: from the current directory, as
// qroomkit takes it, or else from the installed data folder
// (platform/install_folders.h), so that an installed qroomtool works in
// any folder of room files.
#include <string>
#include <string_view>

#include "session/command_help.h"

namespace qrk {

class Machine;
struct SpriteBanks;

inline constexpr OptionHelp kVerboseOption = {
    "--verbose", "", "say which sprites.csp is used: the current directory's or the installed one"};

// The sprite archive to load: sprites.csp of the current directory when
// there is one, else the installed one when there is one, else
// sprites.csp (whose loading then says that it is missing). With verbose,
// says which on standard error.
std::string SpriteArchiveFor(Machine& machine, std::string_view command, bool verbose);

// The sprite archive of SpriteArchiveFor, its name in archive, loaded into
// banks; false, having said why on standard error ("qroomtool COMMAND:
// sprites.csp not found in the current directory"), when it cannot be.
bool LoadCommandSprites(Machine& machine, std::string_view command, bool verbose,
                        SpriteBanks& banks, std::string& archive);

}  // namespace qrk
