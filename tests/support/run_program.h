#pragma once
// Runs a built program as a user would: in a working directory, with
// arguments, optionally under a wrapper such as prlimit; captures what it
// prints and how it ends.
#include <filesystem>
#include <string>
#include <vector>

namespace qrk::test {

struct ProgramResult {
  int exitStatus = -1;  // the exit status, or 128 + signal number
  std::string out;
  std::string err;
  // The standard output split into lines (the last line ends with "\n").
  std::vector<std::string> OutLines() const;
};

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workingDir,
                         const std::vector<std::string>& wrapper = {});

// A program of the play directory: qroomkit or qroomtool.
std::filesystem::path PlayProgram(const std::string& name);

}  // namespace qrk::test
