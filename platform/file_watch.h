#pragma once
// Tells when a file has been saved: written and closed in place, or a new
// file renamed over it (as many editors save). The folder holding it is
// watched (inotify), so that a file replaced by a rename is still followed;
// a symbolic link is followed to the file it names as well.
#include <string>
#include <vector>

namespace qrk {

class FileWatch {
 public:
  explicit FileWatch(const std::string& path);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // False, with the reason in Error(), when the file cannot be watched.
  bool Watching() const { return fd_ >= 0 && !watches_.empty(); }
  const std::string& Error() const { return error_; }
  // Whether the file has been saved since the last call. Never waits.
  bool Saved();

 private:
  struct Watch {
    int descriptor;
    std::string name;  // of the file, in the watched folder
  };
  void Add(const std::string& path);

  int fd_ = -1;
  std::vector<Watch> watches_;
  std::string error_;
};

}  // namespace qrk
