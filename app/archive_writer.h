#pragma once
// Every change of the room archive goes through one ArchiveWriter, so that
// programs started side by side take turns and none loses another's change.
// It holds the lock of the archive's directory from before the archive is
// read until the new archive is in its place; it writes the new archive as
// a fresh temporary file beside the old one and renames it over the old one
// in one step, so a reader always finds the old archive or the new one,
// whole. When the archive's name is a symbolic link, the file it names is
// replaced (its directory locked) and the link stays.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"

namespace qrk {

class Machine;

struct ArchiveStatus {
  IoStatus io;
  std::string file;  // the file a failure concerns, for the report
  bool ok() const { return io.ok(); }
};

class ArchiveWriter {
 public:
  // A writer that has waited this long for another says so, once, on
  // standard error.
  static constexpr std::chrono::seconds kNoticeAfter{2};

  explicit ArchiveWriter(Machine& machine, std::string_view name = kArchiveName);

  // Waits for the lock, then opens the archive for reading and writing (as
  // the original did, so a read-only archive is refused) and reads it whole.
  ArchiveStatus Read(std::vector<uint8_t>& bytes);
  // Waits for the lock of an archive that is yet to be made; kFileExists
  // when anything has its name.
  ArchiveStatus LockNew();
  // The pieces, one after another, as the new archive: written to the
  // temporary file (with the permissions of the archive read), flushed to
  // disk and put in the archive's place. After a failure the archive is as
  // it was and the temporary file is gone.
  ArchiveStatus Commit(std::initializer_list<std::span<const uint8_t>> pieces);

 private:
  ArchiveStatus TakeLock();

  Machine& machine_;
  std::string name_;     // as the caller named it, for the reports
  std::string archive_;  // the file that is replaced: the end of the links
  std::string temp_;     // beside it
  DirectoryLock lock_;
  DosFile old_;  // the archive as read
};

}  // namespace qrk
