#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/run_time_error.h"

namespace qrk {

namespace {

std::string Text(std::string_view text) { return std::string(text); }

IoStatus FromErrno(int err, bool writing, std::string_view what) {
  IoStatus status;
  status.code = RunTimeErrorFromErrno(err, writing);
  status.detail = Text(what) + ": " + std::strerror(err);
  return status;
}

IoStatus NotRegular() { return IoStatus{kAccessDenied, kNotRegularFile}; }

}  // namespace

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      device_(other.device_),
      inode_(std::exchange(other.inode_, 0)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    device_ = other.device_;
    inode_ = std::exchange(other.inode_, 0);
  }
  return *this;
}

IoStatus DosFile::Open(std::string_view name, Mode mode) {
  if (fd_ >= 0) Close();
  name_ = Text(name);
  // Without O_NONBLOCK a FIFO with no writer would block the open; on a
  // regular file it changes nothing.
  const int flags = (mode == Mode::kRead ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(name_.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all, a directory not for writing.
    struct stat st {};
    if (::stat(name_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotRegular();
    return FromErrno(err, false, "open");
  }
  return Adopt(fd, true);
}

IoStatus DosFile::Create(std::string_view name) { return CreateWith(name, O_TRUNC); }

IoStatus DosFile::CreateFresh(std::string_view name) {
  if (::unlink(Text(name).c_str()) != 0 && errno != ENOENT) {
    return FromErrno(errno, true, "erase the old file");
  }
  return CreateWith(name, O_EXCL | O_NOFOLLOW);
}

IoStatus DosFile::CreateNew(std::string_view name) { return CreateWith(name, O_EXCL | O_NOFOLLOW); }

IoStatus DosFile::CreateBeside(std::string_view target) {
  const std::string part = Text(target) + ".part";
  constexpr int kTries = 100;
  for (int n = 0; n < kTries; ++n) {
    IoStatus s = CreateWith(n == 0 ? part : part + std::to_string(n), O_EXCL | O_NOFOLLOW);
    if (s.code != kFileExists) return s;
  }
  return IoStatus{kFileExists, "create: every name beside the file is taken"};
}

IoStatus DosFile::CreateWith(std::string_view name, int flags) {
  if (fd_ >= 0) Close();
  name_ = Text(name);
  const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0 && errno == EEXIST) return IoStatus{kFileExists, "create: the file exists"};
  if (fd < 0) return FromErrno(errno, true, "create");
  return Adopt(fd, false);
}

// Takes fd over once it is known what it is.
IoStatus DosFile::Adopt(int fd, bool regularOnly) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return FromErrno(err, false, "status");
  }
  if (regularOnly && !S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotRegular();
  }
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  return {};
}

IoStatus DosFile::ReadSome(void* data, size_t n, size_t& got) {
  got = 0;
  while (true) {
    const ssize_t r = ::read(fd_, data, n);
    if (r >= 0) {
      got = static_cast<size_t>(r);
      return {};
    }
    if (errno != EINTR) return FromErrno(errno, false, "read");
  }
}

IoStatus DosFile::Read(void* data, size_t n) {
  auto* bytes = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    size_t got = 0;
    IoStatus status = ReadSome(bytes + done, n - done, got);
    if (!status.ok()) return status;
    if (got == 0) {
      return IoStatus{kDiskReadError, "read: the file ends after " + std::to_string(done) + " of " +
                                          std::to_string(n) + " bytes"};
    }
    done += got;
  }
  return {};
}

IoStatus DosFile::ReadToEnd(std::vector<uint8_t>& out) {
  constexpr size_t kChunk = 65536;
  while (true) {
    const size_t before = out.size();
    out.resize(before + kChunk);
    size_t got = 0;
    IoStatus status = ReadSome(out.data() + before, kChunk, got);
    out.resize(before + got);
    if (!status.ok() || got == 0) return status;
  }
}

IoStatus DosFile::Write(const void* data, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd_, bytes + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno, true, "write");
    }
    if (w == 0) return IoStatus{kDiskWriteError, "write: nothing was written"};
    done += static_cast<size_t>(w);
  }
  return {};
}

IoStatus DosFile::Seek(uint64_t position) {
  if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
    return FromErrno(errno, false, "seek");
  return {};
}

IoStatus DosFile::Size(uint64_t& size) const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return FromErrno(errno, false, "size");
  size = static_cast<uint64_t>(st.st_size);
  return {};
}

IoStatus DosFile::FlushToDisk() {
  if (::fsync(fd_) != 0) return FromErrno(errno, true, "flush");
  return {};
}

IoStatus DosFile::Close() {
  if (fd_ < 0) return {};
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) return FromErrno(errno, true, "close");
  return {};
}

IoStatus DosFile::CopyModeFrom(const DosFile& other) {
  struct stat st {};
  if (::fstat(other.fd_, &st) != 0) return FromErrno(errno, false, "status of " + other.name_);
  // Owner and group first: changing them may clear the set-id bits again.
  if (::fchown(fd_, st.st_uid, st.st_gid) != 0 && errno != EPERM) {
    return FromErrno(errno, true, "owner");
  }
  if (::fchmod(fd_, st.st_mode & 07777) != 0) return FromErrno(errno, true, "permissions");
  return {};
}

IoStatus DosFile::EraseOwn() {
  struct stat st {};
  if (inode_ == 0 || ::lstat(name_.c_str(), &st) != 0) return {};
  if (st.st_dev != device_ || st.st_ino != inode_) return {};  // someone else's by now
  return EraseFile(name_);
}

IoStatus WriteFileBeside(std::string_view target, std::string_view text, bool keepMode) {
  DosFile out;
  IoStatus s = out.CreateBeside(target);
  if (!s.ok()) return s;
  s = out.Write(text.data(), text.size());
  if (s.ok()) s = out.FlushToDisk();
  if (s.ok() && keepMode) {
    DosFile original;
    // Best effort: a file we may replace but not read the mode of keeps ours.
    if (original.Open(target, DosFile::Mode::kRead).ok()) out.CopyModeFrom(original);
  }
  if (s.ok()) s = out.Close();
  if (s.ok()) s = RenameFile(out.Name(), target);
  if (!s.ok()) {
    out.EraseOwn();
    out.Close();
  }
  return s;
}

IoStatus ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes) {
  DosFile file;
  IoStatus status = file.Open(name, DosFile::Mode::kRead);
  bytes.clear();
  return status.ok() ? file.ReadToEnd(bytes) : status;
}

IoStatus EraseFile(std::string_view name) {
  if (::unlink(Text(name).c_str()) != 0) return FromErrno(errno, true, "erase");
  return {};
}

IoStatus RenameFile(std::string_view from, std::string_view to) {
  if (std::rename(Text(from).c_str(), Text(to).c_str()) != 0) {
    return FromErrno(errno, true, "rename to " + Text(to));
  }
  return {};
}

DirectoryLock::~DirectoryLock() { Unlock(); }

IoStatus DirectoryLock::Lock(std::string_view dir, std::chrono::milliseconds noticeAfter,
                             const std::function<void()>& notice) {
  Unlock();
  const int fd = ::open(Text(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FromErrno(errno, true, "lock");
  // Asked without waiting until it is time for the notice, then waited for.
  const auto start = std::chrono::steady_clock::now();
  bool noticed = false;
  while (::flock(fd, LOCK_EX | (noticed ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot lock a directory (an NFS client emulates
    // flock with byte-range locks, which a directory opened for reading
    // cannot take) must not stop the archive commands that worked there
    // before the lock: they go on unlocked, as they always did.
    if (errno == EBADF || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) break;
    if (errno != EWOULDBLOCK) {
      const int err = errno;
      ::close(fd);
      return FromErrno(err, true, "lock");
    }
    if (std::chrono::steady_clock::now() - start >= noticeAfter) {
      notice();
      noticed = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  fd_ = fd;
  return {};
}

void DirectoryLock::Unlock() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void DirectoryLock::FlushToDisk() {
  if (fd_ >= 0) ::fsync(fd_);
}

std::string ResolveLinks(std::string_view name) {
  std::string path = Text(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  path = real;
  std::free(real);
  return path;
}

bool IsNotRegularFile(const IoStatus& status) {
  return status.code == kAccessDenied && status.detail == kNotRegularFile;
}

bool NameTaken(std::string_view name) {
  struct stat st {};
  return ::lstat(Text(name).c_str(), &st) == 0;
}

bool FileInCurrentDirectory(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return false;
  struct stat st {};
  return ::stat(Text(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void ReportFileSizeLimitAsWriteError() { std::signal(SIGXFSZ, SIG_IGN); }

void CheckIo(Machine& machine, const IoStatus& status, std::string_view file) {
  if (!status.ok()) RunTimeError(machine, status.code, file, status.detail);
}

}  // namespace qrk
