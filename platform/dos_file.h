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
// Why a file written for the user does not go over a directory.
inline constexpr char kIsDirectory[] = "is a directory";
// Why a file is not replaced: it is no longer what the writer last saw.
inline constexpr char kChangedMeanwhile[] = "changed on disk meanwhile";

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
  // over it: target.PID.part (PID this process's id), or target.PID.part1,
  // ..., the first name that nothing has or that a writer killed midway
  // left. It stays locked while it is open, and a file of such a name is
  // a leftover only when its process is gone (or is this one) and nobody
  // holds its lock: removed, and its name made anew. Nothing else there is
  // emptied or replaced. Name() tells which.
  IoStatus CreateBeside(std::string_view target);
  // An existing character device or pipe, to be written into where it is;
  // with intoOpenFile, also a regular file that a process holds open
  // (/proc/PID/fd/N), written at its end, or through this process's own
  // descriptor when one is given (/dev/stdout), at its place. Anything else
  // is refused with kNotRegularFile.
  IoStatus OpenInto(std::string_view name, bool intoOpenFile, int descriptor = -1);
  // An existing regular file or pipe, to be read to its end (a FIFO's
  // writer is waited for); anything else is refused with kNotRegularFile.
  IoStatus OpenInput(std::string_view name);

  // Exactly n bytes; fewer (the end of the file) is a disk read error.
  IoStatus Read(void* data, size_t n);
  // Up to n bytes; got is 0 only at the end of the file.
  IoStatus ReadSome(void* data, size_t n, size_t& got);
  // Everything from the file's position to its end, appended to out; more
  // than limit bytes is a disk read error.
  IoStatus ReadToEnd(std::vector<uint8_t>& out, size_t limit = SIZE_MAX);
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
  // Takes fd over when accept says yes to what it is (any, when null).
  IoStatus Adopt(int fd, bool (*accept)(mode_t mode));
  bool LockAsOwn();

  int fd_ = -1;
  std::string name_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The whole content of a file.
IoStatus ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes);
// The whole content of a regular file or a pipe (a FIFO, `<(...)`, which is
// waited for and read to its end), refused with kNotRegularFile when it is
// anything else (a device such as /dev/zero, a directory, a socket) and
// with a disk read error when it holds more than limit bytes.
IoStatus ReadInputFile(std::string_view name, size_t limit, std::vector<uint8_t>& bytes);

// What a file must still hold when a writer replaces it: those bytes, or
// no file at all.
struct ExpectedFile {
  bool exists = false;
  std::string_view bytes;
};

// text as the whole of target, as a file written for the user:
// - a regular file (or none) is replaced in one step: text is written into
//   a file of our own beside it (DosFile::CreateBeside), flushed, given
//   target's mode when keepMode asks and target can be read, and renamed
//   over it. With unchanged, target is compared with it right before the
//   rename, under the lock of its directory that the archive writers take
//   too, and left alone (kChangedMeanwhile) when it differs. On failure
//   that file is removed and target is as it was;
// - a symbolic link stays a link: the file it names is written so;
// - a character device or a pipe (/dev/null, /dev/stdout, a FIFO, `>(...)`)
//   is written into, as a shell's redirection does;
// - a directory (kIsDirectory), a socket or a block device
//   (kNotRegularFile) is refused and left alone.
IoStatus WriteFileBeside(std::string_view target, std::string_view text, bool keepMode,
                         const ExpectedFile* unchanged = nullptr);
// Why WriteFileBeside refuses target whatever it writes (a directory, a
// socket, a loop of links); ok when it does not.
IoStatus RefusedTarget(std::string_view target);
// Whether WriteFileBeside could write target, found without writing it:
// the file beside it made and removed again; a device or a pipe is not
// opened.
IoStatus CheckFileWritable(std::string_view target);
// The directory a path's file is in, as a path ("." for a bare name).
std::string DirectoryOf(std::string_view path);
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
// Whether the status says that a file was not replaced because it changed.
bool IsChangedMeanwhile(const IoStatus& status);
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
