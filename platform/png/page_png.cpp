/*
 * Encodes a picture in memory, then puts it on disk so that path holds either its former content
 * or the complete new file. The bytes go to a temporary name that includes the process id, and a
 * rename in the same directory replaces the target in one step. Failures leave a message in error
 * and remove the temporary file.
 */
#include "platform/png/page_png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qrk {

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const DacTable& dac, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeIndexedPng(pixels, width, height, dac);
  if (bytes.empty()) {
    error = "cannot encode a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return false;
  }
  // Written beside the target and renamed over it once complete.
  const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = SystemError("cannot create", temp);
    return false;
  }
  size_t done = 0;
  // write may take only part of the data, or be interrupted by a signal before taking any; both
  // cases go round again.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == bytes.size();
  if (!ok) error = SystemError("cannot write", temp);
  // close can report a write error that was delayed until now. An earlier failure keeps its own
  // message.
  if (close(fd) != 0 && ok) {
    ok = false;
    error = SystemError("cannot write", temp);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = SystemError("cannot write", path);
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool WritePagePng(const std::string& path, const uint8_t* page, const DacTable& dac,
                  std::string& error) {
  return WriteIndexedPng(path, page, kScreenWidth, kScreenHeight, dac, error);
}

}  // namespace qrk
