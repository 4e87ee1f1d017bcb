#pragma once
// A room of rooms.dat written back as a room text file that reads into the
// same record: qroomtool extract's, and the web page's before it plays a
// listed room.
#include <cstdint>
#include <string>

namespace qrk {

// Room n (from 1) of rooms.dat as text; false, with why, when rooms.dat
// cannot be read, does not hold room n, or the room cannot be written.
bool ExtractRoom(int32_t n, std::string& text, std::string& why);

}  // namespace qrk
