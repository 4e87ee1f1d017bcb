#pragma once
// The room file the editor works on: read when the editor opens it, and
// written when it saves, beside the file and renamed into its place, so
// that a failed save leaves the file as it was; never over a file that
// has changed on disk since it was opened, unless the caller says so.
#include <string>

namespace qrk {

struct GameState;

struct RoomDocument {
  std::string name;
  bool existed = false;  // on disk when opened (or once saved)
  std::string onDisk;    // its bytes then
};

enum class OpenResult : uint8_t { kOpened, kMissing, kUnreadable };

// kMissing: nothing of that name; the document starts empty. kUnreadable:
// why in error.
OpenResult OpenRoomDocument(const std::string& name, RoomDocument& doc, std::string& error);

// A new room, for a file that is not there yet: a yellow name, the ball of
// the built-in rooms in the middle of the room, nothing else; its room
// fields in g and its text in the layout qroomtool extract writes.
bool StartNewRoom(GameState& g, std::string& text, std::string& error);

enum class SaveResult : uint8_t { kSaved, kChangedOnDisk, kFailed };

// kChangedOnDisk (nothing written): the file is no longer what was opened
// or last saved, or one has appeared where there was none; overwrite
// writes all the same. kFailed: why in error, and the file is untouched.
SaveResult SaveRoomDocument(RoomDocument& doc, const std::string& text, bool overwrite,
                            std::string& error);

}  // namespace qrk
