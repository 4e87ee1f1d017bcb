// The table of the options that shape a run, walked: each option read as a
// command line gives it changes the run, the recording keeps it, and the
// recording replays that run exactly, with no option repeated.
#include "session/run_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "session/play_run.h"
#include "session/play_settings.h"
#include "tests/support/play_directory.h"

namespace qrk {
namespace {

// A value unlike the default for each option that takes one; an option
// added to the table needs one here.
const std::map<std::string_view, std::string_view> kSampleValues = {
    {"--seed", "7"}, {"--clock", "23:59:50.00"}, {"--frame-time", "5"}};

struct Played {
  std::string what;       // all the run shows: its end, state, tones and clock
  std::string recording;  // as the session writes it
};

Played PlayWith(const GameState& room, const PlaySettings& s) {
  auto g = std::make_unique<GameState>(room);
  SetPlaySwitches(*g, s.run);
  HeadlessPlay play(*g, HeadlessOf(s));
  HeadlessBackend quiet({});
  Machine console(quiet);
  const PlayOutcome outcome = PlayOnce(console, play, PlayTrace(), s, 1, false);
  std::string tones;
  for (const ToneRecord& t : play.Backend().Tones()) {
    tones += std::to_string(t.atMicros) + " " + std::to_string(t.hz) + "\n";
  }
  return {outcome.line + "\n" + StateToJson(play.State()) + tones +
              std::to_string(play.Backend().TimeOfDay()),
          outcome.recording};
}

// The recording played as a script: its events, and its options read as a
// script's.
Played Replay(const GameState& room, const std::string& recording) {
  const PlayScript script = ParsePlayScript(recording);
  EXPECT_TRUE(script.ok()) << script.error;
  PlaySettings s;
  int line = 0;
  EXPECT_EQ(ApplyScriptOptions(script.options, s.run, line), "");
  s.events = script.events;
  return PlayWith(room, s);
}

class RunOptionsPlayed : public test::InPlayDirectory {};

TEST_F(RunOptionsPlayed, EachChangesTheRunAndTheRecordingReplaysIt) {
  auto room = std::make_unique<GameState>();
  ASSERT_TRUE(ReadRoomFile(*room, std::string(QRK_SOURCE_DIR) + "/rooms/05-hard-knocks.txt"));
  std::ifstream in(std::string(QRK_SOURCE_DIR) + "/rooms/05-hard-knocks.solution");
  const PlayScript solution = ParsePlayScript(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(solution.ok());
  PlaySettings plain;
  plain.events = solution.events;
  const Played usual = PlayWith(*room, plain);

  for (const RunOption& option : kRunOptions) {
    SCOPED_TRACE(option.help.name);
    std::vector<std::string_view> words = {option.help.name};
    if (!option.help.value.empty()) {
      const auto sample = kSampleValues.find(option.help.name);
      ASSERT_NE(sample, kSampleValues.end()) << "no sample value for " << option.help.name;
      words.push_back(sample->second);
    }
    PlaySettings s = plain;
    size_t i = 0;
    std::string complaint;
    ASSERT_TRUE(TakeRunOption(words, i, kPlayTakes, s.run, complaint));
    ASSERT_EQ(complaint, "");
    EXPECT_EQ(i + 1, words.size());

    const Played changed = PlayWith(*room, s);
    EXPECT_TRUE(changed.what != usual.what) << "the option changes nothing of the run";
    // One a recording does not hold must leave what it does in the events.
    if (option.takers & kScriptTakes) {
      const std::string line = std::string(option.help.name) +
                               (words.size() > 1 ? " " + std::string(words[1]) : std::string());
      EXPECT_NE(changed.recording.find("\n" + line + "\n"), std::string::npos) << changed.recording;
    }
    const Played replayed = Replay(*room, changed.recording);
    EXPECT_TRUE(replayed.what == changed.what) << "the recording replays another run";
    EXPECT_EQ(replayed.recording, changed.recording);
  }
}

// Given on the command line, an option wins over a script's; a switch in
// either is on.
TEST(RunOptions, ThoseGivenWinOverTheScripts) {
  RunOptions given, script;
  given.seed = 3;
  script.seed = 9;
  script.frameTime = 4;
  script.silent = true;
  const RunOptions run = Over(given, script);
  EXPECT_EQ(run.seed, 3u);
  EXPECT_EQ(run.frameTime, 4);
  EXPECT_TRUE(run.silent);
  EXPECT_FALSE(run.startTimeOfDay);
  EXPECT_EQ(RunOptionLines(WithDefaults(run), kSolveTakes),
            (std::vector<std::string>{"--seed 3", "--frame-time 4"}));
}

// Each command takes the options it lists, and a script those a recording
// writes; the page takes its own by their names without dashes.
TEST(RunOptions, EachTakerTakesItsOwn) {
  EXPECT_EQ(RunOptionNames(kPlayTakes), "--seed, --clock, --frame-time, -me, -ns and --no-mouse");
  EXPECT_EQ(RunOptionNames(kEditTakes), "--seed, -me and -ns");
  EXPECT_EQ(RunOptionNames(kSolveTakes), "--seed, --frame-time, -me and --no-mouse");
  EXPECT_EQ(RunOptionNames(kScriptTakes), RunOptionNames(kPlayTakes));
  RunOptions run;
  std::string complaint;
  EXPECT_TRUE(TakeAddressOption("seed=12", run, complaint));
  EXPECT_TRUE(TakeAddressOption("me=1", run, complaint));
  EXPECT_TRUE(TakeAddressOption("ns=0", run, complaint));
  EXPECT_FALSE(TakeAddressOption("clock=01:00:00.00", run, complaint));
  EXPECT_FALSE(TakeAddressOption("fast=1", run, complaint));
  EXPECT_EQ(complaint, "");
  EXPECT_EQ(run.seed, 12u);
  EXPECT_TRUE(run.multiplePushes);
  EXPECT_FALSE(run.silent);
  EXPECT_FALSE(run.startTimeOfDay);
  EXPECT_TRUE(TakeAddressOption("seed=x", run, complaint));
  EXPECT_EQ(complaint, "--seed takes a whole number, not x");
}

}  // namespace
}  // namespace qrk
