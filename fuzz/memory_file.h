#pragma once
// A file in memory with a path, for the readers that open files by name:
// each input is written into it whole before the reader runs.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrk::fuzz {

class MemoryFile {
 public:
  explicit MemoryFile(const char* name)
      : fd_(memfd_create(name, 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content; false when the file could not be written.
  bool Fill(const uint8_t* data, size_t size) {
    return fd_ >= 0 && ftruncate(fd_, 0) == 0 &&
           pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size);
  }
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace qrk::fuzz
