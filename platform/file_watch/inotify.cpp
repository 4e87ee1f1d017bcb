/*
 * Watches a file's folder through inotify, and for a symbolic link the folder of its final target
 * too. Add stores a watch descriptor with a file name for each; Saved drains the queued events and
 * looks for those pairs.
 */
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_watch.h"

namespace qrk {

namespace {

// A save shows as the file closed after writing, or as a name moved in.
constexpr uint32_t kSaves = IN_CLOSE_WRITE | IN_MOVED_TO;

}  // namespace

FileWatch::FileWatch(const std::string& path) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::string("cannot watch files: ") + std::strerror(errno);
    return;
  }
  Add(path);
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (!ec) Add(target.string());
  }
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) close(fd_);
}

void FileWatch::Add(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  // Adding a folder that is already watched returns the same descriptor, so a link and its target
  // in one folder differ only by name.
  const int wd = inotify_add_watch(fd_, folder.c_str(), kSaves);
  if (wd < 0) {
    error_ = "cannot watch " + folder + ": " + std::strerror(errno);
    return;
  }
  watches_.push_back({wd, p.filename().string()});
}

bool FileWatch::Saved() {
  if (fd_ < 0) return false;
  bool saved = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // The descriptor is non-blocking, so an empty queue ends the loop with -1.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length, as the name follows the fixed part.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->len == 0) continue;
      for (const Watch& w : watches_) {
        if (w.descriptor == e->wd && w.name == e->name) saved = true;
      }
    }
  }
  return saved;
}

}  // namespace qrk
