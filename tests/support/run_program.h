#pragma once
// Runs a built program as a user would: in a working directory, with
// arguments, optionally under a wrapper such as prlimit; captures what it
// prints and how it ends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qrk::test {

class TempDir;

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

struct Invocation {
  std::filesystem::path program;
  std::vector<std::string> args;
  std::vector<std::string> wrapper;
};

// A program running in the background; it is killed if never waited for.
class StartedProgram {
 public:
  // With a barrier (a pipe), the program starts only once the pipe's write
  // end is closed everywhere.
  StartedProgram(const Invocation& run, const std::filesystem::path& workingDir,
                 const int* barrier = nullptr);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // What it has written to standard error so far.
  std::string ErrSoFar() const;
  ProgramResult Wait();

 private:
  std::unique_ptr<TempDir> capture_;  // its standard output and error
  int pid_ = -1;
};

// The programs started at the same moment through a barrier, all in one
// working directory; their results in the same order.
std::vector<ProgramResult> RunTogether(const std::vector<Invocation>& runs,
                                       const std::filesystem::path& workingDir);

// strace in front of a program, logging to log, with the given options
// (filters, faults to inject). The leak checker of a sanitizer build
// cannot run under a tracer, so it is turned off.
std::vector<std::string> Strace(const std::string& log, const std::vector<std::string>& options);
// Whether strace can trace a program here (not every container lets it).
bool StraceWorks();

// A program of the play directory: qroomkit or qroomtool.
std::filesystem::path PlayProgram(const std::string& name);

}  // namespace qrk::test
