#pragma once
// A static file server on 127.0.0.1 for the page's tests: GET and HEAD of
// the regular files under its folders, nothing else, for as long as the
// object lives. The first folder is served at /, each other one at
// /NAME/. Like an open server, it lets any origin read what it serves, and
// a file PATH.redirect sends a request for PATH to the address it holds.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qrk::test {

class StaticServer {
 public:
  using Mount = std::pair<std::string, std::filesystem::path>;  // NAME, folder

  StaticServer(std::filesystem::path root, std::vector<Mount> mounts = {});
  ~StaticServer();
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;

  // http://127.0.0.1:PORT/ followed by path.
  std::string Url(const std::string& path) const;

 private:
  void Serve();
  void Answer(int connection);
  // The file a request's path names, empty when there is none.
  std::filesystem::path FileOf(const std::string& target) const;

  std::filesystem::path root_;
  std::vector<Mount> mounts_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace qrk::test
