// Includes point down the layers, the top folders include none of each
// other, and only the SDL backend sees SDL: every
// file of the tree is read, and each include that breaks the rule is named
// with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

// The layers from the bottom up. A folder includes its own files and those
// of lower layers, never those of a higher layer or of another folder of
// its own layer.
const std::vector<std::vector<std::string_view>> kLayers = {
    {"math3d", "platform"},       // the machine and its arithmetic
    {"room", "pack"},             // the room, and the archive's packing
    {"display", "mouse", "sim"},  // the picture's parts, the mouse, the game's rules
    {"render"},                   // the 3-D view
    {"playtest"},                 // a play-test, frame by frame
    {"session"},                  // a play session: its settings, recording, --watch
    {"app", "editor", "solver"},  // qroomkit's commands, the room editor, the solver
};
// On top of every layer: they include what they need of the layers, none
// of each other (but the tests include what they test), and nothing below
// includes them.
const std::set<std::string, std::less<>> kTop = {"tools", "web", "tests", "bench", "fuzz"};
const std::set<std::string, std::less<>> kTested = {"tools", "web"};
// What the tests, the benchmarks and the fuzzers share: it includes only
// the layers, and only they include it.
constexpr std::string_view kSupport = "fixtures";
const std::set<std::string, std::less<>> kSupported = {"tests", "bench", "fuzz"};
// Where SDL may be included: the backend, its tests, and the plain SDL
// program that the window's start is measured against.
const std::string_view kSdlFolders[] = {"platform/sdl/", "tests/platform/sdl/", "bench/window/"};

struct Include {
  int line;
  std::string path;
  bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::string_view s = text;
    s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
    if (!s.starts_with("#")) continue;
    s.remove_prefix(1);
    s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
    if (!s.starts_with("include")) continue;
    s.remove_prefix(std::string_view("include").size());
    s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
    if (s.empty() || (s[0] != '"' && s[0] != '<')) continue;
    const size_t end = s.find(s[0] == '"' ? '"' : '>', 1);
    if (end == std::string_view::npos) continue;
    includes.push_back({line, std::string(s.substr(1, end - 1)), s[0] == '"'});
  }
  return includes;
}

std::string FirstFolder(std::string_view path) {
  return std::string(path.substr(0, path.find('/')));
}

// The layer of a folder, -1 for none.
int LayerOf(std::string_view folder) {
  for (size_t i = 0; i < kLayers.size(); ++i) {
    for (std::string_view f : kLayers[i]) {
      if (f == folder) return static_cast<int>(i);
    }
  }
  return -1;
}

bool IsSourceFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".c";
}

// A top folder that a build was configured in, or a hidden one, is not
// part of the source tree.
bool IsSourceFolder(const fs::directory_entry& e, const fs::path& skip) {
  const std::string name = e.path().filename().string();
  return e.is_directory() && !name.starts_with(".") && !fs::exists(e.path() / "CMakeCache.txt") &&
         !(fs::exists(skip) && fs::equivalent(e.path(), skip));
}

// Every fault of the tree at root, as "file:line: what", in file order.
std::vector<std::string> LayeringFaults(const fs::path& root, const fs::path& skip = {}) {
  std::vector<std::string> files;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!IsSourceFolder(top, skip)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
      if (e.is_regular_file() && IsSourceFile(e.path())) {
        files.push_back(fs::relative(e.path(), root).generic_string());
      }
    }
  }
  std::sort(files.begin(), files.end());

  std::vector<std::string> faults;
  for (const std::string& file : files) {
    const std::string folder = FirstFolder(file);
    const int layer = LayerOf(folder);
    const bool top = kTop.contains(folder);
    if (layer < 0 && !top && folder != kSupport) {
      faults.push_back(file + ": " + folder + "/ is in no layer");
      continue;
    }
    const bool sdlAllowed = std::any_of(std::begin(kSdlFolders), std::end(kSdlFolders),
                                        [&](std::string_view f) { return file.starts_with(f); });
    for (const Include& inc : IncludesOf(root / file)) {
      const std::string where = file + ":" + std::to_string(inc.line) + ": ";
      if (inc.path.starts_with("SDL") && !sdlAllowed) {
        faults.push_back(where + "includes SDL outside the SDL backend");
      }
      if (!inc.quoted) continue;
      const std::string included = FirstFolder(inc.path);
      if (included == folder) continue;
      if (top) {
        if (kTop.contains(included) && !(folder == "tests" && kTested.contains(included))) {
          faults.push_back(where + "includes " + included + "/, another top folder");
        } else if (included == kSupport && !kSupported.contains(folder)) {
          faults.push_back(where + "includes " + included +
                           "/, which only tests, benchmarks and fuzzers include");
        }
        continue;
      }
      const int other = LayerOf(included);
      if (other < 0) {
        faults.push_back(where + "includes " + included + "/, which is in no layer below it");
      } else if (layer >= 0 && other > layer) {
        faults.push_back(where + "includes " + included + "/, a layer above it");
      } else if (layer >= 0 && other == layer) {
        faults.push_back(where + "includes " + included + "/, beside it in its layer");
      }
    }
  }
  return faults;
}

TEST(Layering, EveryIncludePointsDownAndOnlyTheSdlBackendSeesSdl) {
  const std::vector<std::string> faults = LayeringFaults(QRK_SOURCE_DIR, QRK_BINARY_DIR);
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "includes against the layering:" << list;
}

TEST(Layering, NamesEveryKindOfFault) {
  test::TempDir dir;
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((dir / file).parent_path());
    dir.Write(file, text);
  };
  write("pack/archive.cpp", "#include \"pack/archive.h\"\n  #  include \"display/offsets.h\"\n");
  write("sim/step.cpp", "#include \"math3d/vec3.h\"\n#include \"mouse/mouse.h\"\n");
  write("render/draw.cpp", "#include <SDL.h>\n#include <vector>\n#include \"render/x.h\"\n");
  write("room/reader.cpp", "#include \"widgets/w.h\"\n");
  write("gadget/g.cpp", "\n");
  write("tools/t.cpp", "#include \"app/a.h\"\n#include \"tests/x.h\"\n#include <SDL.h>\n");
  write("platform/sdl/window.cpp", "#include <SDL.h>\n#include \"platform/machine.h\"\n");
  write("tests/platform/sdl/window_test.cpp", "#include <SDL.h>\n#include \"app/a.h\"\n");
  write("tests/tools/t_test.cpp", "#include \"tools/t.h\"\n#include \"fixtures/f.h\"\n");
  write("bench/b.cpp", "#include \"fixtures/f.h\"\n#include \"tests/x.h\"\n");
  write("web/w.cpp", "#include \"tools/t.h\"\n#include \"fixtures/f.h\"\n");
  write("fixtures/f.cpp", "#include \"room/r.h\"\n#include \"tests/x.h\"\n");
  write("app/a.cpp", "#include \"fixtures/f.h\"\n");
  write("app/c_part.c", "#include <SDL.h>\n");
  write("bench/window/first.c", "#include <SDL.h>\n");
  write("build/CMakeCache.txt", "");
  write("build/app/generated.cpp", "#include <SDL.h>\n");
  write("room/notes.txt", "#include \"app/a.h\"\n");
  EXPECT_EQ(LayeringFaults(dir.path()),
            (std::vector<std::string>{
                "app/a.cpp:1: includes fixtures/, which is in no layer below it",
                "app/c_part.c:1: includes SDL outside the SDL backend",
                "bench/b.cpp:2: includes tests/, another top folder",
                "fixtures/f.cpp:2: includes tests/, which is in no layer below it",
                "gadget/g.cpp: gadget/ is in no layer",
                "pack/archive.cpp:2: includes display/, a layer above it",
                "render/draw.cpp:1: includes SDL outside the SDL backend",
                "room/reader.cpp:1: includes widgets/, which is in no layer below it",
                "sim/step.cpp:2: includes mouse/, beside it in its layer",
                "tools/t.cpp:2: includes tests/, another top folder",
                "tools/t.cpp:3: includes SDL outside the SDL backend",
                "web/w.cpp:1: includes tools/, another top folder",
                "web/w.cpp:2: includes fixtures/, which only tests, benchmarks and fuzzers include",
            }));
}

}  // namespace
}  // namespace qrk
