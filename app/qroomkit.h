#pragma once
// The program's entry: banner, command line, and the three commands.
namespace qrk {

class Machine;
struct GameState;

// Runs qroomkit with its command line; returns the exit status.
int QroomkitMain(Machine& machine, int argc, const char* const* argv);

// The play-test switches, arguments 3 and 4 in either order: "-me" sets
// pushMode to 2 (several push directions at once; else 1), "-ns" sets
// soundOn to 0 (else 1); anything else is ignored.
void ReadPlayTestSwitches(GameState& g, int argc, const char* const* argv);

}  // namespace qrk
