/*
 * Starts programs with fork and exec, their output going to files in a temporary directory of
 * their own, and gathers output and exit status once they end. RunProgram is a start and a wait in
 * one; RunTogether starts several behind one pipe and lets them go by closing it. Strace only
 * builds the wrapper words that go in front of a program's command line.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "tests/support/temp_dir.h"

namespace qrk::test {

// A final newline adds no empty line: "a\nb" and "a\nb\n" both give two lines, while "a\n\nb"
// gives three.
std::vector<std::string> ProgramResult::OutLines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

StartedProgram::StartedProgram(const Invocation& run, const std::filesystem::path& workingDir,
                               const int* barrier)
    : capture_(std::make_unique<TempDir>()) {
  const std::string outPath = (*capture_ / "out").string();
  const std::string errPath = (*capture_ / "err").string();
  std::vector<std::string> argv = run.wrapper;
  argv.push_back(run.program.string());
  argv.insert(argv.end(), run.args.begin(), run.args.end());

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (barrier) {
      // The child's own copy of the write end would keep the pipe open, and the read below would
      // never see its end.
      close(barrier[1]);
      char c;
      ssize_t r;
      do {
        r = read(barrier[0], &c, 1);
      } while (r < 0 && errno == EINTR);
      close(barrier[0]);
    }
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    // Leaves by _exit, so that the child does not run the parent's exit handlers or flush its
    // copied buffers. 126 means the setup failed, 127 below that the program could not be run.
    if (out < 0 || err < 0 || in < 0 || chdir(workingDir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execvp(cargv[0], cargv.data());
    _exit(127);
  }
}

StartedProgram::~StartedProgram() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string StartedProgram::ErrSoFar() const { return Slurp(*capture_ / "err"); }

ProgramResult StartedProgram::Wait() {
  int status = 0;
  // Clearing pid_ keeps the destructor from killing a process already reaped, whose number may
  // belong to another by then.
  waitpid(std::exchange(pid_, -1), &status, 0);
  ProgramResult result;
  // A program killed by SIGKILL, signal 9, gives 137.
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(*capture_ / "out");
  result.err = Slurp(*capture_ / "err");
  return result;
}

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workingDir,
                         const std::vector<std::string>& wrapper) {
  return StartedProgram({program, args, wrapper}, workingDir).Wait();
}

std::vector<ProgramResult> RunTogether(const std::vector<Invocation>& runs,
                                       const std::filesystem::path& workingDir) {
  int barrier[2];
  if (pipe(barrier) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::unique_ptr<StartedProgram>> started;
  for (const Invocation& run : runs) {
    started.push_back(std::make_unique<StartedProgram>(run, workingDir, barrier));
  }
  close(barrier[0]);
  // The children have closed their copies, so this was the last write end: every waiting read
  // returns 0 now.
  close(barrier[1]);  // and they are off
  std::vector<ProgramResult> results;
  // Waiting in turn does not hold the programs up, as all are running already.
  for (auto& program : started) results.push_back(program->Wait());
  return results;
}

std::vector<std::string> Strace(const std::string& log, const std::vector<std::string>& options) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The caller's own options are kept, and detect_leaks=0 comes last to override an earlier
  // setting.
  const std::string noLeakCheck =
      std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
  std::vector<std::string> strace{"strace", "-f", "-o", log, "-E", noLeakCheck};
  strace.insert(strace.end(), options.begin(), options.end());
  // Ends strace's options, so that the program's arguments are not taken for them.
  strace.push_back("--");
  return strace;
}

bool StraceWorks() {
  TempDir dir;
  // strace passes on the status of true; a missing strace gives 127, also not 0.
  return RunProgram("strace", {"-o", "/dev/null", "true"}, dir.path()).exitStatus == 0;
}

std::filesystem::path PlayProgram(const std::string& name) {
  // The environment goes before the directory compiled in.
  const char* dir = std::getenv("QRK_PLAY_DIR");
#ifdef QRK_PLAY_DIR
  if (!dir) dir = QRK_PLAY_DIR;
#endif
  if (!dir) throw std::runtime_error("QRK_PLAY_DIR is not set");
  return std::filesystem::path(dir) / name;
}

}  // namespace qrk::test
