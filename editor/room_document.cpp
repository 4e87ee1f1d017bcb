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
  if (!status.ok()) return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

std::string Why(const IoStatus& s) { return s.detail.empty() ? "cannot be written" : s.detail; }

// The text in a fresh file beside the target, flushed, with the target's
// permissions, then renamed over it in one step.
bool WriteBeside(const std::string& target, bool existed, const std::string& text,
                 std::string& error) {
  DosFile out;
  IoStatus s = out.CreateBeside(target);
  if (!s.ok()) {
    error = Why(s);
    return false;
  }
  s = out.Write(text.data(), text.size());
  if (s.ok()) s = out.FlushToDisk();
  if (s.ok() && existed) {
    DosFile original;
    // Best effort: a file we may replace but not read the mode of keeps ours.
    if (original.Open(target, DosFile::Mode::kRead).ok()) out.CopyModeFrom(original);
  }
  if (s.ok()) s = out.Close();
  if (s.ok()) s = RenameFile(out.Name(), target);
  if (!s.ok()) {
    out.EraseOwn();
    out.Close();
    error = Why(s);
    return false;
  }
  return true;
}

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
  // A link stays a link: the file it stands for is the one replaced.
  const std::string target = ResolveLinks(doc.name);
  std::string now;
  IoStatus s;
  const bool exists = ReadNow(target, now, s);
  if (!exists && s.code != kFileNotFound) {
    error = Why(s);
    return SaveResult::kFailed;
  }
  if (!overwrite && (exists != doc.existed || (exists && now != doc.onDisk))) {
    return SaveResult::kChangedOnDisk;
  }
  if (!WriteBeside(target, exists, text, error)) return SaveResult::kFailed;
  doc.existed = true;
  doc.onDisk = text;
  return SaveResult::kSaved;
}

}  // namespace qrk
