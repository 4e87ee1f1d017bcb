#pragma once
// The start-up checks of the three commands. Each prints one empty line
// first; when a check fails it prints why and returns false, and the
// program stops.
namespace qrk {

class Machine;

inline constexpr int kPlayTestMemory = 173554;  // bytes of free heap
inline constexpr int kAddRoomMemory = 133920;

bool CheckSpriteFileAndMemory(Machine& machine);
bool CheckArchiveAndMemory(Machine& machine);
bool CheckArchivePresent(Machine& machine);

}  // namespace qrk
