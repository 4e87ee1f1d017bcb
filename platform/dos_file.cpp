#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/run_time_error.h"

namespace qrk {

namespace {

// A string_view need not end in a zero byte, which the system calls require, so names are copied
// before use.
std::string Text(std::string_view text) { return std::string(text); }

// err is passed by value because building the strings here could change errno.
IoStatus FromErrno(int err, bool writing, std::string_view what) {
  IoStatus status;
  status.code = RunTimeErrorFromErrno(err, writing);
  status.detail = Text(what) + ": " + std::strerror(err);
  return status;
}

IoStatus NotRegular() { return IoStatus{kAccessDenied, kNotRegularFile}; }

bool IsRegular(mode_t mode) { return S_ISREG(mode); }
bool IsRegularOrPipe(mode_t mode) { return S_ISREG(mode) || S_ISFIFO(mode); }
bool IsDeviceOrPipe(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode); }
bool IsDeviceOrPipeOrFile(mode_t mode) { return IsDeviceOrPipe(mode) || S_ISREG(mode); }

// A file system that cannot lock (an NFS client emulates flock with
// byte-range locks, which need a file opened for writing) goes on
// unlocked, as everything did before the locks.
bool LockingUnsupported(int err) {
  return err == EBADF || err == ENOLCK || err == EOPNOTSUPP || err == EINVAL;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file that a writer killed midway left: a regular file nobody holds the
// lock of. It is removed while we hold that lock and the name still stands
// for it, so that a writer that has just made it (and locks it next) finds
// its name gone instead of losing its file.
bool RemoveLeftover(const std::string& name) {
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {};
  const bool removed = ::fstat(fd, &held) == 0 && SameFile(held, named) &&
                       ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.c_str(), &named) == 0 &&
                       SameFile(held, named) && ::unlink(name.c_str()) == 0;
  ::close(fd);
  return removed;
}

// The process id in the name a file beside base was written under
// (base.PID.part, base.PID.partN), or 0.
pid_t WriterOf(std::string_view name, std::string_view base) {
  if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base ||
      name[base.size()] != '.') {
    return 0;
  }
  name.remove_prefix(base.size() + 1);
  const size_t dot = name.find(".part");
  if (dot == 0 || dot == std::string_view::npos) return 0;
  const std::string_view rest = name.substr(dot + 5);
  if (rest.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t pid = 0;
  for (const char c : name.substr(0, dot)) {
    if (c < '0' || c > '9' || pid > INT_MAX / 10 - 1) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Removes what writers that are gone left beside target.
void RemoveLeftoversBeside(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const pid_t pid = WriterOf(e->d_name, base);
    if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH) {
      RemoveLeftover(slash == std::string::npos ? e->d_name : dir + e->d_name);
    }
  }
  ::closedir(d);
}

// Where a chain of symbolic links ends, followed one link at a time, so
// that a link to a file not made yet leads to the name to make.
struct LinkEnd {
  std::string path;
  // The chain passes a link of /proc (/dev/stdout, /dev/fd/N): a file that
  // a process holds open, which may have no name (a pipe), and which is
  // written through the link itself; through the descriptor itself when it
  // is one of this process's (ownDescriptor), as a shell's 1>&N writes.
  bool openFile = false;
  int ownDescriptor = -1;
};

constexpr long kProcFileSystem = 0x9fa0;  // the kernel's PROC_SUPER_MAGIC
constexpr int kMostLinks = 40;            // as many as the system follows

// The descriptor a link of /proc/PID/fd stands for when PID is this
// process; -1 for any other link.
int OwnDescriptor(const std::string& link) {
  char* dir = ::realpath(DirectoryOf(link).c_str(), nullptr);
  if (!dir) return -1;
  const bool own = std::string(dir) == "/proc/" + std::to_string(::getpid()) + "/fd";
  std::free(dir);
  const std::string name = link.substr(link.rfind('/') + 1);
  if (!own || name.empty() || name.size() > 9 ||
      name.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stoi(name);
}

IoStatus FollowLinks(std::string_view name, LinkEnd& end) {
  end = {Text(name)};
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat st {};
    if (::lstat(end.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (struct statfs fs{};
        ::statfs(DirectoryOf(end.path).c_str(), &fs) == 0 && fs.f_type == kProcFileSystem) {
      end = {Text(name), true, OwnDescriptor(end.path)};
      return {};
    }
    char to[PATH_MAX];
    const ssize_t n = ::readlink(end.path.c_str(), to, sizeof to);
    if (n < 0) return FromErrno(errno, true, "follow the link");
    if (static_cast<size_t>(n) == sizeof to) {
      return FromErrno(ENAMETOOLONG, true, "follow the link");
    }
    const std::string link(to, static_cast<size_t>(n));
    const size_t slash = end.path.rfind('/');
    end.path = link.empty() || link.front() == '/' || slash == std::string::npos
                   ? link
                   : end.path.substr(0, slash + 1) + link;
  }
  return FromErrno(ELOOP, true, "follow the link");
}

// How target is written: into it where it is, or beside it and renamed
// over path; or not at all (refused).
struct Target {
  LinkEnd end;
  bool into = false;
  IoStatus refused;
};

Target FindTarget(std::string_view name) {
  Target t;
  if (IoStatus s = FollowLinks(name, t.end); !s.ok()) {
    t.refused = s;
    return t;
  }
  struct stat st {};
  if (::stat(t.end.path.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && !t.end.openFile)) return t;
  if (S_ISDIR(st.st_mode)) {
    t.refused = {kAccessDenied, kIsDirectory};
  } else if (IsDeviceOrPipe(st.st_mode) || S_ISREG(st.st_mode)) {
    t.into = true;
  } else {
    t.refused = NotRegular();
  }
  return t;
}

bool Holds(const std::vector<uint8_t>& bytes, std::string_view text) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) == text;
}

// Renames from over to, unless to is no longer what was expected; under
// the directory's lock, so that writers that take it never come between
// the comparison and the rename.
IoStatus RenameIfUnchanged(const std::string& from, const std::string& to,
                           const ExpectedFile& expected) {
  DirectoryLock lock;
  // Best effort: where the directory cannot be locked, compared all the same.
  lock.Lock(DirectoryOf(to), std::chrono::seconds(2), [] {});
  std::vector<uint8_t> now;
  const IoStatus read = ReadWholeFile(to, now);
  if (!read.ok() && read.code != kFileNotFound) return read;
  if (read.ok() != expected.exists || (read.ok() && !Holds(now, expected.bytes))) {
    return IoStatus{kFileExists, kChangedMeanwhile};
  }
  return RenameFile(from, to);
}

IoStatus ReplaceFile(const std::string& target, std::string_view text, bool keepMode,
                     const ExpectedFile* unchanged) {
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
  // Renamed while still open, and so locked: no other writer takes it for
  // a leftover before it is in place.
  if (s.ok()) {
    s = unchanged ? RenameIfUnchanged(out.Name(), target, *unchanged)
                  : RenameFile(out.Name(), target);
  }
  if (!s.ok()) out.EraseOwn();
  out.Close();
  if (s.ok()) RemoveLeftoversBeside(target);
  return s;
}

IoStatus WriteInto(const Target& t, std::string_view text) {
  DosFile out;
  IoStatus s = out.OpenInto(t.end.path, t.end.openFile, t.end.ownDescriptor);
  if (s.ok()) s = out.Write(text.data(), text.size());
  if (s.ok()) s = out.Close();
  return s;
}

}  // namespace

DosFile::~DosFile() {
  // A close error is lost here; a caller that must know of a failed write calls Close first.
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with descriptor -1 and inode 0, so its destructor closes nothing and its
// EraseOwn erases nothing.
DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      device_(other.device_),
      inode_(std::exchange(other.inode_, 0)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-move would close the descriptor it is about to keep.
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
  return Adopt(fd, &IsRegular);
}

IoStatus DosFile::Create(std::string_view name) { return CreateWith(name, O_TRUNC); }

IoStatus DosFile::CreateFresh(std::string_view name) {
  // A name that was not there is as good as one removed, hence ENOENT passes.
  if (::unlink(Text(name).c_str()) != 0 && errno != ENOENT) {
    return FromErrno(errno, true, "erase the old file");
  }
  // If something takes the name again after the unlink, O_EXCL makes the create fail with
  // kFileExists instead of opening it.
  return CreateWith(name, O_EXCL | O_NOFOLLOW);
}

IoStatus DosFile::CreateNew(std::string_view name) { return CreateWith(name, O_EXCL | O_NOFOLLOW); }

IoStatus DosFile::CreateBeside(std::string_view target) {
  const std::string part = Text(target) + "." + std::to_string(::getpid()) + ".part";
  constexpr int kTries = 100;
  for (int n = 0; n < kTries; ++n) {
    const std::string name = n == 0 ? part : part + std::to_string(n);
    // The name of a leftover is tried again once it is removed.
    for (bool retry = true; retry; retry = RemoveLeftover(name)) {
      IoStatus s = CreateWith(name, O_EXCL | O_NOFOLLOW);
      if (s.ok() && LockAsOwn()) return s;
      if (s.ok()) {
        // Taken for a leftover between our making and our locking it.
        Close();
        break;
      }
      if (s.code != kFileExists) return s;
    }
  }
  return IoStatus{kFileExists, "create: every name beside the file is taken"};
}

bool DosFile::LockAsOwn() {
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && !LockingUnsupported(errno)) return false;
  struct stat st {};
  return ::lstat(name_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

IoStatus DosFile::OpenInto(std::string_view name, bool intoOpenFile, int descriptor) {
  if (fd_ >= 0) Close();
  name_ = Text(name);
  // A FIFO's open waits for its reader, as a shell's redirection does.
  const int fd =
      descriptor >= 0
          ? ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0)
          : ::open(name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (intoOpenFile ? O_APPEND : 0));
  if (fd < 0) return FromErrno(errno, true, "open");
  return Adopt(fd, intoOpenFile ? &IsDeviceOrPipeOrFile : &IsDeviceOrPipe);
}

IoStatus DosFile::OpenInput(std::string_view name) {
  if (fd_ >= 0) Close();
  name_ = Text(name);
  // Only a FIFO is opened so that the open may wait (for its writer);
  // anything else must not block before it is known what it is.
  struct stat st {};
  const bool fifo = ::stat(name_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  const int fd = ::open(name_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK));
  if (fd < 0) {
    const int err = errno;
    if (::stat(name_.c_str(), &st) == 0 && !IsRegularOrPipe(st.st_mode)) return NotRegular();
    return FromErrno(err, false, "open");
  }
  // A FIFO that took a file's place meanwhile is read as a FIFO, blocking.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Adopt(fd, &IsRegularOrPipe);
}

IoStatus DosFile::CreateWith(std::string_view name, int flags) {
  if (fd_ >= 0) Close();
  name_ = Text(name);
  const int fd = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0666);
  if (fd < 0 && errno == EEXIST) return IoStatus{kFileExists, "create: the file exists"};
  if (fd < 0) return FromErrno(errno, true, "create");
  return Adopt(fd, nullptr);
}

IoStatus DosFile::Adopt(int fd, bool (*accept)(mode_t mode)) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return FromErrno(err, false, "status");
  }
  if (accept && !accept(st.st_mode)) {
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
    // A signal that arrives before any byte was read only interrupts the call, so it is repeated.
    if (errno != EINTR) return FromErrno(errno, false, "read");
  }
}

IoStatus DosFile::Read(void* data, size_t n) {
  auto* bytes = static_cast<uint8_t*>(data);
  size_t done = 0;
  // One read may return less than asked. With 10 bytes wanted and 6 left, the first pass gets 6,
  // the next gets 0, and the error says 6 of 10. For n of 0 nothing is read.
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

IoStatus DosFile::ReadToEnd(std::vector<uint8_t>& out, size_t limit) {
  constexpr size_t kChunk = 65536;
  // A file's bytes are read into room made once; a pipe's grow as they come.
  if (uint64_t size = 0; Size(size).ok() && size < limit) out.reserve(out.size() + size + 1);
  const size_t start = out.size();
  while (true) {
    const size_t before = out.size();
    const size_t left = limit - (before - start);  // one more tells a longer file
    const size_t room = out.capacity() > before ? out.capacity() - before : kChunk;
    out.resize(before + std::min(room, left == SIZE_MAX ? left : left + 1));
    size_t got = 0;
    IoStatus status = ReadSome(out.data() + before, out.size() - before, got);
    out.resize(before + got);
    if (!status.ok() || got == 0) return status;
    if (out.size() - start > limit) {
      out.resize(start + limit);
      return IoStatus{kDiskReadError, "read: more than " + std::to_string(limit) + " bytes"};
    }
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
    // Without this a write that makes no progress would loop forever.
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
  // The descriptor is given up before the result is known, so that the destructor cannot close the
  // same number again after it may have been reused. The name and inode stay, which lets EraseOwn
  // work on a closed file.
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
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  if (::fchmod(fd_, st.st_mode & 07777) != 0) return FromErrno(errno, true, "permissions");
  return {};
}

IoStatus DosFile::EraseOwn() {
  struct stat st {};
  // Inode 0 means no file was taken over, or it was moved away. lstat does not follow links, so a
  // link now under the name counts as another file. Having nothing to erase is success.
  if (inode_ == 0 || ::lstat(name_.c_str(), &st) != 0) return {};
  if (st.st_dev != device_ || st.st_ino != inode_) return {};  // someone else's by now
  return EraseFile(name_);
}

IoStatus WriteFileBeside(std::string_view target, std::string_view text, bool keepMode,
                         const ExpectedFile* unchanged) {
  const Target t = FindTarget(target);
  if (!t.refused.ok()) return t.refused;
  return t.into ? WriteInto(t, text) : ReplaceFile(t.end.path, text, keepMode, unchanged);
}

IoStatus RefusedTarget(std::string_view target) { return FindTarget(target).refused; }

IoStatus CheckFileWritable(std::string_view target) {
  const Target t = FindTarget(target);
  if (!t.refused.ok() || t.into) return t.refused;
  DosFile probe;
  IoStatus s = probe.CreateBeside(t.end.path);
  if (s.ok()) probe.EraseOwn();
  return s;
}

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "." : Text(path.substr(0, slash + 1));
}

IoStatus ReadWholeFile(std::string_view name, std::vector<uint8_t>& bytes) {
  DosFile file;
  IoStatus status = file.Open(name, DosFile::Mode::kRead);
  // Cleared even when the open failed, so the caller never sees old content. After a failed read,
  // bytes holds the part read so far.
  bytes.clear();
  return status.ok() ? file.ReadToEnd(bytes) : status;
}

IoStatus ReadInputFile(std::string_view name, size_t limit, std::vector<uint8_t>& bytes) {
  DosFile file;
  IoStatus status = file.OpenInput(name);
  bytes.clear();
  return status.ok() ? file.ReadToEnd(bytes, limit) : status;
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
    // A directory opened for reading cannot take an emulated lock: the
    // archive commands that worked there before the lock go on unlocked.
    if (LockingUnsupported(errno)) break;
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
  // Closing the descriptor is what releases the lock.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void DirectoryLock::FlushToDisk() {
  if (fd_ >= 0) ::fsync(fd_);
}

std::string ResolveLinks(std::string_view name) {
  std::string path = Text(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  // Given a null buffer, realpath allocates the result, which is freed below. It fails on a
  // dangling link, and the name is then returned unresolved.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  path = real;
  std::free(real);
  return path;
}

bool IsNotRegularFile(const IoStatus& status) {
  // The text decides: details made by FromErrno contain a colon and a reason, so they cannot equal
  // this one.
  return status.code == kAccessDenied && status.detail == kNotRegularFile;
}

bool IsChangedMeanwhile(const IoStatus& status) {
  return status.code == kFileExists && status.detail == kChangedMeanwhile;
}

bool NameTaken(std::string_view name) {
  struct stat st {};
  return ::lstat(Text(name).c_str(), &st) == 0;
}

bool FileInCurrentDirectory(std::string_view name) {
  // A slash anywhere rules the name out, even in ./A. The stat below follows links, so a link to a
  // directory or a dangling one gives false.
  if (name.find('/') != std::string_view::npos) return false;
  struct stat st {};
  return ::stat(Text(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void ReportFileSizeLimitAsWriteError() { std::signal(SIGXFSZ, SIG_IGN); }

void CheckIo(Machine& machine, const IoStatus& status, std::string_view file) {
  if (!status.ok()) RunTimeError(machine, status.code, file, status.detail);
}

}  // namespace qrk
