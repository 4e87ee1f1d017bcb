#pragma once
// The program's entry: banner, command line, and the three commands.
namespace qrk {

class Machine;

// Runs qroomkit with its command line; returns the exit status.
int QroomkitMain(Machine& machine, int argc, const char* const* argv);

}  // namespace qrk
