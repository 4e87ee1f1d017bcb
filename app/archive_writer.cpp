#include "app/archive_writer.h"

#include "platform/machine.h"

namespace qrk {

namespace {

std::string TempBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
         kArchiveTempName;
}

}  // namespace

ArchiveWriter::ArchiveWriter(Machine& machine, std::string_view name)
    : machine_(machine), name_(name) {}

ArchiveStatus ArchiveWriter::TakeLock() {
  const auto notice = [&] {
    machine_.WriteErrorLine("waiting for another program to finish with " + name_);
  };
  while (true) {
    // The links are resolved again on each turn, and once more under the lock. Only when both
    // answers agree does the lock cover the right directory.
    const std::string archive = ResolveLinks(name_);
    if (IoStatus s = lock_.Lock(DirectoryOf(archive), kNoticeAfter, notice); !s.ok()) {
      return {s, name_};
    }
    // A link changed while we waited leads to another directory now.
    if (ResolveLinks(name_) == archive) {
      archive_ = archive;
      temp_ = TempBeside(archive);
      return {};
    }
  }
}

ArchiveStatus ArchiveWriter::Read(std::vector<uint8_t>& bytes) {
  if (ArchiveStatus s = TakeLock(); !s.ok()) return s;
  bytes.assign(1, 0);
  IoStatus s = old_.Open(archive_, DosFile::Mode::kReadWrite);
  if (s.ok()) s = old_.Read(bytes.data(), 1);
  if (s.ok()) s = old_.ReadToEnd(bytes);
  return {s, name_};
}

ArchiveStatus ArchiveWriter::LockNew() {
  if (ArchiveStatus s = TakeLock(); !s.ok()) return s;
  if (NameTaken(archive_)) return {{kFileExists, "it exists"}, name_};
  return {};
}

ArchiveStatus ArchiveWriter::Commit(std::initializer_list<std::span<const uint8_t>> pieces) {
  DosFile temp;
  IoStatus s = temp.CreateFresh(temp_);
  // Only Read opens old_; after LockNew there is no mode to copy.
  if (s.ok() && old_.IsOpen()) s = temp.CopyModeFrom(old_);
  for (std::span<const uint8_t> piece : pieces) {
    if (s.ok()) s = temp.Write(piece.data(), piece.size());
  }
  // Flushed before the rename, so that the archive's name cannot lead to unwritten data after a
  // crash.
  if (s.ok()) s = temp.FlushToDisk();
  if (s.ok()) s = temp.Close();
  if (s.ok()) {
    old_.Close();  // it was only read from
    s = RenameFile(temp_, archive_);
  }
  if (!s.ok()) {
    temp.Close();
    temp.EraseOwn();
    return {s, temp_};
  }
  lock_.FlushToDisk();
  return {};
}

}  // namespace qrk
