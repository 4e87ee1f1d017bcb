#pragma once
// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qrk::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  // What is in it, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace qrk::test
