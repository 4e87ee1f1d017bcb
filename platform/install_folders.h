#pragma once
// Where a program finds what was installed with it: the window's module
// and the game's data, at places fixed relative to the program's own
// folder, so that a tree installed under any prefix (or moved whole) finds
// them. In the build, the play directory holds both beside the programs.
#include <filesystem>
#include <vector>

namespace qrk {

// The running program's folder, from the kernel: not the working directory
// nor a search path, which need not lead to this program's files. Empty
// when it cannot be known.
std::filesystem::path ProgramFolder();

// The installed game data (sprites.csp, rooms.dat, rooms/, the web page):
// PREFIX/share/qroomkit for a program in PREFIX/bin; empty when there is
// none.
std::filesystem::path InstalledDataFolder();

// The folders the window's module is looked for in, in order: beside the
// program (the build's play directory), then where it is installed.
std::vector<std::filesystem::path> ModuleFolders();

}  // namespace qrk
