#pragma once
// A room record written back as a room text file.
#include <string>

#include "room/room_record.h"

namespace qrk {

// The 59 lines (CR LF) of a room file that reads back into the same record.
// False, with the reason in problem, when the record holds something that
// no room file can say: a cell code, group byte or wall mark that reading
// never gives, a line end in the name, or a real that is not finite.
bool WriteRoomText(const RoomRecord& record, std::string& text, std::string& problem);

}  // namespace qrk
