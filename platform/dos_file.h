#pragma once
// Files as the DOS services offered them: open, create, read, write, seek,
// size, flush, close, rename, erase, and a look for a file in the current
// directory. Every call reports 0 or the run time's error number (2 file not
// found, 3 path not found, 5 access denied, 100 disk read error, 101 disk
// write error) together with what went wrong, so that the caller either
// handles it or ends the program through the run time's error report.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrk {

class Machine;

// DOS's "file exists", for a create that must not replace anything.
inline constexpr int kFileExists = 80;
// Why a FIFO, a device, a socket or a directory is not opened as a file.
inline constexpr char kNotRegularFile[] = "not a regular file";

struct IoStatus {
  int code = 0;        // 0, or the run time's error number
  std::string detail;  // what failed, for the error report
  bool ok() const { return code == 0; }
};

class DosFile {
 public:
  enum class Mode { kRead, kReadWrite };

  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // An existing regular file, directly or through links. Anything else
  // (FIFO, device, socket, directory) is refused at once with access denied
  // and kNotRegularFile, before a byte is read: it could block or never end.
  IoStatus Open(std::string_view name, Mode mode);
  // A new empty file for reading and writing; an existing one is emptied.
  IoStatus Create(std::string_view name);
  // A file of our own: whatever has the name now (a stale file, a link) is
  // removed first, and the new one is made without following a link.
  IoStatus CreateFresh(std::string_view name);
  // A new file where nothing has the name: anything there (a file, a
  // link, even a dangling one) is refused with kFileExists.
  IoStatus CreateNew(std::string_view name);
  // A new file of our own beside target, to be written whole and renamed
  // over it: target.part, or target.part1, ..., the first name that nothing
  // has. Nothing that is there is emptied or replaced; Name() tells which.
  IoStatus CreateBeside(std::string_view target);

  // Exactly n bytes; fewer (the end of the file) is a disk read error.
  IoStatus Read(void* data, size_t n);
  // Up to n bytes; got is 0 only at the end of the file.
  IoStatus ReadSome(void* data, size_t n, size_t& got);
  // Everything from the file's position to its end, appended to out.
  IoStatus ReadToEnd(std::vector<uint8_t>& out);
  IoStatus Write(const void* data, size_t n);
  IoStatus Seek(uint64_t position);
  IoStatus Size(uint64_t& size) const;
  // Makes what was written survive a crash of the system.
  IoStatus FlushToDisk();
  IoStatus Close();

  // Gives this file the permission bits, owner and group of another one,
  // as far as the system lets us (owner and group need the rights to).
  IoStatus CopyModeFrom(const DosFile& other);

  const std::string& Name() const { return name_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Erases the file by its name, open or closed, but only while the name
  // still stands for the file this object opened or created.
  IoStatus EraseOwn();

 private:
  IoStatus CreateWith(std::string_view name, int flags);
  IoStatus Adopt(int fd, bool regularOnly);

  int fd_ = -1;
  std::string name_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The whole content of a file.
IoStatus ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes);
// text as the whole of target, put in place in one step: written into a
// file of our own beside it (DosFile::CreateBeside), flushed, given
// target's mode when keepMode asks and target can be read, and renamed over
// it. On failure that file is removed and target is as it was.
IoStatus WriteFileBeside(std::string_view target, std::string_view text, bool keepMode);
IoStatus EraseFile(std::string_view name);
// Puts from in the place of to in one step, replacing to if it exists.
IoStatus RenameFile(std::string_view from, std::string_view to);
// Whether anything (a file, a directory, a link, even a dangling one) has
// that name.
bool NameTaken(std::string_view name);
// The file that name stands for when it is a symbolic link (followed to
// the end), else name itself.
std::string ResolveLinks(std::string_view name);
// Whether the status says that a name is not a regular file.
bool IsNotRegularFile(const IoStatus& status);
// Whether a file (not a directory) of that name is in the current directory.
bool FileInCurrentDirectory(std::string_view name);

// Makes a write beyond the file size limit fail with EFBIG, a disk write
// error like a full disk, instead of the signal ending the program before
// it can report it and erase its temporary file. For the programs' start.
void ReportFileSizeLimitAsWriteError();

// An exclusive lock on a directory, held until Unlock or the object goes.
// The system releases it however the process ends, so a killed holder never
// leaves it taken; and a directory, unlike a file renamed over, stays the
// one that was locked.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Waits for the lock of dir as long as it takes; once it has waited for
  // noticeAfter, calls notice, once.
  IoStatus Lock(std::string_view dir, std::chrono::milliseconds noticeAfter,
                const std::function<void()>& notice);
  void Unlock();
  // Makes the renames in the locked directory survive a crash of the
  // system; best effort.
  void FlushToDisk();

 private:
  int fd_ = -1;
};

// Ends the program through the run time's error report when status is a
// failure on file.
void CheckIo(Machine& machine, const IoStatus& status, std::string_view file);

}  // namespace qrk
