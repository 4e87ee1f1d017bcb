#pragma once
// Files as the DOS services offered them: open, create, read, write, seek,
// size, flush, close, rename, erase, and a look for a file in the current
// directory. Every call reports 0 or the run time's error number (2 file not
// found, 3 path not found, 5 access denied, 100 disk read error, 101 disk
// write error) together with what went wrong, so that the caller either
// handles it or ends the program through the run time's error report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrk {

class Machine;

// DOS's "file exists", for a create that must not replace anything.
inline constexpr int kFileExists = 80;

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

  // An existing file; a directory cannot be opened.
  IoStatus Open(std::string_view name, Mode mode);
  // A new empty file for reading and writing; an existing one is emptied.
  IoStatus Create(std::string_view name);
  // The same, but an existing file (or anything else of that name) is left
  // alone and reported as kFileExists.
  IoStatus CreateNew(std::string_view name);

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

 private:
  IoStatus CreateWith(std::string_view name, int flags);

  int fd_ = -1;
  std::string name_;
};

// The whole content of a file.
IoStatus ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes);
IoStatus EraseFile(std::string_view name);
// Puts from in the place of to in one step, replacing to if it exists.
IoStatus RenameFile(std::string_view from, std::string_view to);
// Flushes the directory that holds name, so that a rename in it survives a
// crash; best effort.
void FlushDirectoryOf(std::string_view name);
// The file that name stands for when it is a symbolic link (followed to
// the end), else name itself.
std::string ResolveLinks(std::string_view name);
// Whether a file (not a directory) of that name is in the current directory.
bool FileInCurrentDirectory(std::string_view name);

// Makes a write beyond the file size limit fail with EFBIG, a disk write
// error like a full disk, instead of the signal ending the program before
// it can report it and erase its temporary file. For the programs' start.
void ReportFileSizeLimitAsWriteError();

// Ends the program through the run time's error report when status is a
// failure on file.
void CheckIo(Machine& machine, const IoStatus& status, std::string_view file);

}  // namespace qrk
