#include "editor/room_document.h"

#include <vector>

#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "room/game_state.h"
#include "room/room_file_fields.h"
#include "room/room_file_reader.h"
#include "room/room_file_rewriter.h"

namespace qrk {

namespace {

// What the file holds now; false when there is none.
bool ReadNow(const std::string& name, std::string& bytes, IoStatus& status) {
  std::vector<uint8_t> data;
  status = ReadWholeFile(name, data);
  // On failure bytes is left alone; the caller tells a missing file from an unreadable one by
  // status.
  if (!status.ok()) return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

std::string Why(const IoStatus& s) { return s.detail.empty() ? "cannot be written" : s.detail; }

}  // namespace

OpenResult OpenRoomDocument(const std::string& name, RoomDocument& doc, std::string& error) {
  doc = RoomDocument{name, false, {}};
  IoStatus s;
  if (ReadNow(name, doc.onDisk, s)) {
    doc.existed = true;
    return OpenResult::kOpened;
  }
  if (s.code == kFileNotFound) return OpenResult::kMissing;
  error = Why(s);
  return OpenResult::kUnreadable;
}

bool StartNewRoom(GameState& g, std::string& text, std::string& error) {
  g.roomName.Assign("New Room");
  g.nameColour = 21;
  g.ballCell = {2, 2, 2};
  g.ballPos = StartCellCentre(g.ballCell);
  g.ballRadius = 10;
  g.bounceFactor = 0.6f;
  g.pushStrength = 16;
  g.cellCodes.fill(0);
  g.cellGroups.fill(kNoGroupByte);
  g.wallMarks.fill(0);
  return NewRoomText(g, text, error);
}

SaveResult SaveRoomDocument(RoomDocument& doc, const std::string& text, bool overwrite,
                            std::string& error) {
  std::string now;
  IoStatus s;
  const bool exists = ReadNow(doc.name, now, s);
  if (!exists && s.code != kFileNotFound && !IsNotRegularFile(s)) {
    error = Why(s);
    return SaveResult::kFailed;
  }
  if (!overwrite && (exists != doc.existed || (exists && now != doc.onDisk))) {
    return SaveResult::kChangedOnDisk;
  }
  // With the permissions of the file it replaces, and only over what was
  // just compared: a save made meanwhile is asked about again. (A device or
  // a pipe, such as a solution file to /dev/null, is written into.)
  const ExpectedFile seen{exists, now};
  s = WriteFileBeside(doc.name, text, exists, &seen);
  if (IsChangedMeanwhile(s)) return SaveResult::kChangedOnDisk;
  if (!s.ok()) {
    error = Why(s);
    return SaveResult::kFailed;
  }
  doc.existed = true;
  doc.onDisk = text;
  return SaveResult::kSaved;
}

}  // namespace qrk
