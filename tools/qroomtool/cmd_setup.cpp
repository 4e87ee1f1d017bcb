// qroomtool setup DIR: a designer's work folder made from the installed
// data, where qroomkit finds what it looks for in the current directory:
// a copy of sprites.csp, the built-in rooms.dat, and rooms/ with the
// built-in rooms and their solutions. Nothing there is ever replaced: when
// one of those names is taken, nothing is written at all.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dos_file.h"
#include "platform/install_folders.h"
#include "platform/machine.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace fs = std::filesystem;

constexpr CommandHelp kSetupHelp = {
    "setup",
    "DIR",
    "a designer's work folder, from the installed data",
    "Makes DIR (and the folders above it, when missing) a work folder for designing rooms, from "
    "the data installed with qroomtool: a copy of sprites.csp, the built-in rooms.dat and rooms/ "
    "with the built-in rooms and their solutions. In it, qroomkit -t rooms/01-first-drop.txt "
    "plays the first room, and qroomkit -a adds rooms to its rooms.dat.\n\n"
    "Nothing in DIR is replaced: when a name that setup would write is taken, it says which and "
    "writes nothing.",
    {}};

namespace {

struct Copy {
  fs::path from, to;
};

// What setup copies from data into dir.
std::vector<Copy> CopiesOf(const fs::path& data, const fs::path& dir, std::string& problem) {
  std::vector<Copy> copies = {{data / "sprites.csp", dir / "sprites.csp"},
                              {data / "rooms.dat", dir / "rooms.dat"}};
  std::error_code error;
  std::vector<fs::path> rooms;
  for (const fs::directory_entry& e : fs::directory_iterator(data / "rooms", error)) {
    if (e.is_regular_file(error)) rooms.push_back(e.path().filename());
  }
  if (error) problem = (data / "rooms").string() + ": " + error.message();
  std::sort(rooms.begin(), rooms.end());
  for (const fs::path& name : rooms)
    copies.push_back({data / "rooms" / name, dir / "rooms" / name});
  return copies;
}

// Writes bytes under a name that nothing has; a failure leaves nothing.
std::string WriteNewFile(const fs::path& name, const std::vector<uint8_t>& bytes) {
  DosFile file;
  IoStatus status = file.CreateNew(name.string());
  if (!status.ok()) return status.detail;
  status = file.Write(bytes.data(), bytes.size());
  if (status.ok()) status = file.Close();
  if (!status.ok()) file.EraseOwn();
  return status.ok() ? std::string() : status.detail;
}

}  // namespace

int ToolSetup(Machine& machine, ToolArgs args) {
  if (args.size() != 1) {
    machine.WriteErrorLine(UsageText(kSetupHelp));
    return 2;
  }
  auto fail = [&](const std::string& why) {
    machine.WriteErrorLine("qroomtool setup: " + why);
    return 1;
  };
  const fs::path data = InstalledDataFolder();
  if (data.empty()) {
    return fail("no installed data beside this qroomtool (PREFIX/share/qroomkit for PREFIX/bin)");
  }
  const fs::path dir(args[0]);
  std::string problem;
  const std::vector<Copy> copies = CopiesOf(data, dir, problem);
  if (!problem.empty()) return fail(problem);

  std::vector<std::string> taken;
  for (const Copy& c : copies) {
    if (NameTaken(c.to.string())) taken.push_back(c.to.string());
  }
  std::error_code error;
  for (const fs::path& folder : {dir, dir / "rooms"}) {
    if (NameTaken(folder.string()) && !fs::is_directory(fs::symlink_status(folder, error))) {
      taken.push_back(folder.string());
    }
  }
  if (!taken.empty()) {
    constexpr size_t kNamed = 5;  // a folder set up before takes every name
    for (size_t i = 0; i < std::min(taken.size(), kNamed); ++i) {
      machine.WriteErrorLine("qroomtool setup: " + taken[i] + " is there already");
    }
    if (taken.size() > kNamed) {
      machine.WriteErrorLine("qroomtool setup: and " + std::to_string(taken.size() - kNamed) +
                             " more of the names it would write");
    }
    return fail("nothing was written");
  }
  fs::create_directories(dir / "rooms", error);
  if (error) return fail((dir / "rooms").string() + ": " + error.message());
  for (const Copy& c : copies) {
    std::vector<uint8_t> bytes;
    if (const IoStatus status = ReadWholeFile(c.from.string(), bytes); !status.ok()) {
      return fail(c.from.string() + ": " + status.detail);
    }
    if (const std::string why = WriteNewFile(c.to, bytes); !why.empty()) {
      return fail(c.to.string() + ": " + why);
    }
  }
  machine.WriteLine(dir.string() + ": sprites.csp, rooms.dat and rooms/ with " +
                    std::to_string(copies.size() - 2) + " files, from " + data.string());
  return 0;
}

}  // namespace qrk
