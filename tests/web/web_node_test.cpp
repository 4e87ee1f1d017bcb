// qroomtool built for the web and run under node, against the native one:
// the same room, seed, options and script must give the same outcome line,
// the same state file byte for byte, the same last frame (pixels and
// palette) and the same tones. Every shipped room with its solution, and
// with a random script under varied options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/png/page_png.h"
#include "tests/support/random_script.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  test::ProgramResult result;
  std::string state, tones;
  std::vector<uint8_t> png;
  IndexedImage frame;
};

// qroomtool play in a directory of its own, which holds the sprites.
Outcome Play(const test::TempDir& dir, const std::string& name, bool web,
             const std::vector<std::string>& args) {
  const fs::path where = dir / name;
  fs::create_directory(where);
  fs::copy_file(test::PlayProgram("sprites.csp"), where / "sprites.csp");
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--state", "state.json", "--tones", "tones.txt", "--png", "last.png"});
  Outcome o;
  if (web) {
    // Node 20 runs this emscripten's output only with its own fetch off.
    all.insert(all.begin(), {"--no-experimental-fetch", QRK_WEB_BUILD "/node/qroomtool.js"});
    o.result = test::RunProgram(QRK_NODE, all, where);
  } else {
    o.result = test::RunProgram(test::PlayProgram("qroomtool"), all, where);
  }
  auto text = [&](const char* file) {
    const std::vector<uint8_t> bytes = test::ReadFileBytes(where / file);
    return std::string(bytes.begin(), bytes.end());
  };
  o.state = text("state.json");
  o.tones = text("tones.txt");
  o.png = test::ReadFileBytes(where / "last.png");
  std::string error;
  EXPECT_TRUE(ReadIndexedPng((where / "last.png").string(), o.frame, error)) << name << error;
  return o;
}

void ExpectSame(const Outcome& native, const Outcome& web) {
  EXPECT_EQ(web.result.exitStatus, native.result.exitStatus);
  EXPECT_EQ(web.result.out, native.result.out);
  EXPECT_EQ(web.result.err, native.result.err);
  EXPECT_FALSE(native.state.empty());
  EXPECT_TRUE(web.state == native.state) << "the state files differ";
  EXPECT_TRUE(web.tones == native.tones) << "the tones differ";
  EXPECT_EQ(web.frame.width, native.frame.width);
  EXPECT_EQ(web.frame.height, native.frame.height);
  EXPECT_TRUE(web.frame.palette == native.frame.palette) << "the palettes differ";
  EXPECT_TRUE(web.frame.pixels == native.frame.pixels) << "the last frames differ";
  // One encoder in every build: the files too are the same.
  EXPECT_TRUE(web.png == native.png) << "the PNG files differ";
}

struct Case {
  fs::path room;
  bool random;  // a random script under varied options, else the room's solution
  int index;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.room.filename().string() << (c.random ? " with a random script" : " with its solution");
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  int index = 0;
  for (const fs::path& room : test::ShippedRooms()) {
    cases.push_back({room, false, index});
    cases.push_back({room, true, index});
    ++index;
  }
  return cases;
}

class WebQroomtool : public ::testing::TestWithParam<Case> {};

TEST_P(WebQroomtool, PlaysAsTheNativeOne) {
  const Case& c = GetParam();
  test::TempDir dir;
  std::vector<std::string> args = {"play", c.room.string(), "--script"};
  if (c.random) {
    std::mt19937 random(static_cast<uint32_t>(c.index + 1));
    dir.Write("script.txt", test::RandomScript(random, 3000));
    args.insert(args.end(), {(dir / "script.txt").string(), "--max-frames", "3000"});
    const std::vector<std::vector<std::string>> options = {
        {"-me"},
        {"-ns", "--no-mouse", "--seed", "7"},
        {"--frame-time", "3", "--clock", "23:59:50.00", "--seed", "12"},
    };
    const std::vector<std::string>& extra = options[c.index % options.size()];
    args.insert(args.end(), extra.begin(), extra.end());
  } else {
    fs::path solution = c.room;
    args.push_back(solution.replace_extension(".solution").string());
  }
  const Outcome native = Play(dir, "native", false, args);
  ASSERT_LE(native.result.exitStatus, 1) << native.result.err;  // cleared, or not
  ExpectSame(native, Play(dir, "web", true, args));
}

INSTANTIATE_TEST_SUITE_P(ShippedRooms, WebQroomtool, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.room.stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return "Room" + name + (info.param.random ? "_Random" : "_Solution");
                         });

}  // namespace
}  // namespace qrk
