// The page in headless Chromium, served by a static server on 127.0.0.1
// that the test starts and stops: scripted runs of shipped rooms (their
// solutions and random scripts, by path and by link) must show exactly
// what qroomtool play prints and writes; a room that does not read shows
// qroomtool check's messages; and a screenshot of a room being played
// shows, letterboxed at 4:3, the picture qroomtool render draws. Driven as
// a user would (keys, the pointer, a file chosen): the play-test takes them
// as qroomkit -t does and ends back at the list.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/png/page_png.h"
#include "tests/support/random_script.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/web/chromium.h"
#include "tests/web/static_server.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

const fs::path kPage = QRK_WEB_BUILD "/play";
const fs::path kRooms = QRK_SOURCE_DIR "/rooms";

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Headless Chromium with these flags on url, for a minute at most.
test::ProgramResult Chromium(const test::TempDir& dir, const std::vector<std::string>& flags,
                             const std::string& url) {
  std::vector<std::string> args = test::HeadlessChromium(dir.path());
  args.insert(args.begin(), "60");
  args.insert(args.end(), flags.begin(), flags.end());
  args.push_back(url);
  return test::RunProgram("timeout", args, dir.path());
}

// The text of the element with this id, as the page's DOM shows it.
std::string ElementText(const std::string& html, const std::string& id) {
  const size_t at = html.find(" id=\"" + id + "\"");
  if (at == std::string::npos) return "(no element " + id + ")";
  const size_t start = html.find('>', at) + 1;
  const std::string escaped = html.substr(start, html.find("</", start) - start);
  std::string text;
  for (size_t i = 0; i < escaped.size(); ++i) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (std::string_view(escaped).substr(i).starts_with(entity)) {
        text += c;
        i += entity.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) text += escaped[i];
  }
  return text;
}

std::string Base64Url(const std::vector<uint8_t>& bytes, bool padded) {
  const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) {
      text += k <= bytes.size() - i ? digits[(v >> (18 - 6 * k)) & 63] : padded ? '=' : '\0';
    }
  }
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

struct Outcome {
  std::string line, state;
  IndexedImage frame;
};

void ExpectSame(const Outcome& page, const Outcome& native) {
  EXPECT_EQ(page.line, native.line);
  EXPECT_FALSE(native.state.empty());
  EXPECT_TRUE(page.state == native.state) << "the states differ";
  EXPECT_EQ(page.frame.width, 320);
  EXPECT_EQ(page.frame.height, 200);
  EXPECT_TRUE(page.frame.palette == native.frame.palette) << "the palettes differ";
  EXPECT_TRUE(page.frame.pixels == native.frame.pixels) << "the last frames differ";
}

class WebPage : public ::testing::Test {
 protected:
  WebPage() : server_(kPage, {{"test", served_.path()}}) {}

  // The page at this address, as its DOM stands after the given time.
  std::string Dom(const std::string& address, int virtualMilliseconds = 120000) {
    const test::ProgramResult r = Chromium(
        browser_, {"--dump-dom", "--virtual-time-budget=" + std::to_string(virtualMilliseconds)},
        server_.Url(address));
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return r.out;
  }

  Outcome FromPage(const std::string& html) {
    Outcome o;
    o.line = ElementText(html, "outcome");
    o.state = ElementText(html, "state");
    const std::string prefix = "id=\"last-frame\"";
    const size_t img = html.find(prefix);
    const size_t src =
        img == std::string::npos ? img : html.find("src=\"data:image/png;base64,", img);
    if (src == std::string::npos) {
      ADD_FAILURE() << "no last frame on the page; the page says: "
                    << ElementText(html, "problems");
      return o;
    }
    const size_t start = html.find(',', src) + 1;
    browser_.Write("last-frame.png",
                   test::FromBase64(html.substr(start, html.find('"', start) - start)));
    std::string error;
    EXPECT_TRUE(ReadIndexedPng((browser_ / "last-frame.png").string(), o.frame, error)) << error;
    return o;
  }

  // qroomtool play, as the page was asked to play.
  Outcome Native(const fs::path& room, const fs::path& script, std::vector<std::string> options) {
    test::TempDir dir;
    fs::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
    std::vector<std::string> args = {"play",    room.string(), "--script", script.string(),
                                     "--state", "state.json",  "--png",    "last.png"};
    args.insert(args.end(), options.begin(), options.end());
    const test::ProgramResult r =
        test::RunProgram(test::PlayProgram("qroomtool"), args, dir.path());
    EXPECT_LE(r.exitStatus, 1) << r.err;  // cleared, or not
    Outcome o;
    o.line = r.out.substr(0, r.out.find('\n'));
    o.state = Text(dir.Read("state.json"));
    std::string error;
    EXPECT_TRUE(ReadIndexedPng((dir / "last.png").string(), o.frame, error)) << error;
    return o;
  }

  test::TempDir served_;  // served at /test/
  test::TempDir browser_;
  test::StaticServer server_;
};

TEST_F(WebPage, PlaysTheSolutionsAsQroomtoolPlay) {
  for (const char* room : {"01-first-drop", "13-wanderers", "19-spin-cycle", "33-grand-finale"}) {
    SCOPED_TRACE(room);
    const std::string path = std::string("rooms/") + room;
    const std::string html =
        Dom("index.html?room=" + path + ".txt&script=" + path + ".solution&fast=1");
    ExpectSame(FromPage(html), Native(kRooms / (std::string(room) + ".txt"),
                                      kRooms / (std::string(room) + ".solution"), {}));
  }
}

// The script, then Esc in the next two frames (the first may only end a
// pause).
std::string EndedByEsc(const std::string& script) {
  const size_t last = script.rfind('\n', script.size() - 2) + 1;
  const int64_t frame = std::stoll(script.substr(last));
  return script + std::to_string(frame + 1) + " key Esc\n" + std::to_string(frame + 2) +
         " key Esc\n";
}

TEST_F(WebPage, PlaysRandomScriptsWithSeedAndSwitches) {
  struct Case {
    const char* room;
    const char* query;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"10-birds-of-a-feather", "&seed=5&me=1", {"--seed", "5", "-me"}},
      {"22-reverse-gear", "&seed=9&ns=1", {"--seed", "9", "-ns"}},
      {"27-greenhouse", "&me=1&ns=1", {"-me", "-ns"}},
  };
  std::mt19937 random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    const std::string script = std::string(c.room) + ".script";
    served_.Write(script, EndedByEsc(test::RandomScript(random, 2000)));
    const std::string html = Dom("index.html?room=rooms/" + std::string(c.room) +
                                 ".txt&script=test/" + script + "&fast=1" + c.query);
    ExpectSame(FromPage(html),
               Native(kRooms / (std::string(c.room) + ".txt"), served_ / script, c.options));
  }
}

TEST_F(WebPage, PlaysAtRealSpeedAsFastAsWithoutTheClock) {
  const std::string html =
      Dom("index.html?room=rooms/01-first-drop.txt&script=rooms/01-first-drop.solution", 60000);
  ExpectSame(FromPage(html),
             Native(kRooms / "01-first-drop.txt", kRooms / "01-first-drop.solution", {}));
}

// A run ends where qroomtool play ends it, as fast as it runs and at real
// speed: a spent script with the ball at rest, the ball lost, or a button
// held that nothing lets go; a run cut by a stop.
TEST_F(WebPage, RunsEndWhereQroomtoolPlayEndsThem) {
  test::FixtureRoom closed;
  closed.blocks = {{0, 0, 5}};
  test::FixtureRoom open = closed;
  open.walls.assign(6, " . . . . . .  # # # # # #");
  served_.Write("closed.txt", closed.Text());
  served_.Write("open.txt", open.Text());
  const struct {
    std::string room, script, line;
  } cases[] = {
      {"closed", "4 key x\n", "ball at rest after 4 frames"},
      {"open", "1 key 2\n", "ball lost after 82 frames"},
      {"closed", "3 key P\n6 press left\n", "button held after 5 frames"},
      {"closed", "1 key Up\n30 stop\n50 key Left\n", "stopped after 30 frames"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string script = "end" + std::to_string(++n) + ".script";
    served_.Write(script, c.script);
    const Outcome native = Native(served_ / (c.room + ".txt"), served_ / script, {});
    EXPECT_EQ(native.line, c.line);
    for (const std::string speed : {"&fast=1", ""}) {
      SCOPED_TRACE(c.line + speed);
      const std::string html =
          Dom("index.html?room=test/" + c.room + ".txt&script=test/" + script + speed);
      ExpectSame(FromPage(html), native);
    }
  }
}

TEST_F(WebPage, PlaysARoomFromALinkWithOrWithoutPadding) {
  const std::vector<uint8_t> room = test::ReadFileBytes(kRooms / "03-near-and-far.txt");
  ASSERT_NE(room.size() % 3, 0u);  // so that its base64 ends in padding
  const Outcome native =
      Native(kRooms / "03-near-and-far.txt", kRooms / "03-near-and-far.solution", {});
  for (bool padded : {false, true}) {
    SCOPED_TRACE(padded ? "padded" : "unpadded");
    const std::string html = Dom("index.html?script=rooms/03-near-and-far.solution&fast=1#room=" +
                                 Base64Url(room, padded));
    ExpectSame(FromPage(html), native);
  }
}

// A room that does not read is not played; one with warnings is, and the
// warnings stay beside its results.
TEST_F(WebPage, ShowsChecksMessages) {
  const std::string shipped = Text(test::ReadFileBytes(kRooms / "05-hard-knocks.txt"));
  struct Case {
    const char* value;
    const char* text;
    int exitStatus;
    bool played;
  };
  for (const Case& c : {Case{"10              ball radius", "1x", 1, false},
                        Case{"0.6             bounce factor", "1.5", 0, true}}) {
    SCOPED_TRACE(c.text);
    std::string room = shipped;
    const size_t at = room.find(c.value);
    ASSERT_NE(at, std::string::npos);
    room.replace(at, std::string(c.text).size(), c.text);
    test::TempDir dir;
    dir.Write("link.txt", room);
    const test::ProgramResult check =
        test::RunProgram(test::PlayProgram("qroomtool"), {"check", "link.txt"}, dir.path());
    ASSERT_EQ(check.exitStatus, c.exitStatus);
    ASSERT_NE(check.out.find("link.txt:"), std::string::npos) << check.out;

    const std::string html = Dom("index.html?script=rooms/05-hard-knocks.solution&fast=1#room=" +
                                 Base64Url(std::vector<uint8_t>(room.begin(), room.end()), false));
    EXPECT_EQ(ElementText(html, "problems") + "\n", check.out);
    EXPECT_EQ(ElementText(html, "outcome").empty(), !c.played);
  }
}

// A server that redirects elsewhere (an open redirect) cannot hand the
// page a room or a script from another origin, even one that lets any
// origin read it; a redirect within the page's origin is followed.
TEST_F(WebPage, NothingReachesThePageFromAnotherOrigin) {
  test::TempDir elsewhere;
  elsewhere.Write("room.txt", test::ReadFileBytes(kRooms / "01-first-drop.txt"));
  elsewhere.Write("room.solution", test::ReadFileBytes(kRooms / "01-first-drop.solution"));
  const test::StaticServer other(elsewhere.path());
  served_.Write("room.txt.redirect", other.Url("room.txt"));
  served_.Write("room.solution.redirect", other.Url("room.solution"));
  served_.Write("own.txt.redirect", server_.Url("rooms/01-first-drop.txt"));
  const std::string room = "room=rooms/01-first-drop.txt",
                    script = "script=rooms/01-first-drop.solution";
  for (const auto& [address, refused] :
       {std::pair{"room=test/room.txt&" + script, "test/room.txt"},
        std::pair{room + "&script=test/room.solution", "test/room.solution"}}) {
    const std::string html = Dom("index.html?" + address + "&fast=1");
    EXPECT_EQ(ElementText(html, "problems"),
              std::string(refused) + " cannot be fetched from beside the page");
    EXPECT_EQ(ElementText(html, "outcome"), "");
  }
  const std::string own = Dom("index.html?room=test/own.txt&" + script + "&fast=1");
  EXPECT_EQ(ElementText(own, "outcome"),
            Native(kRooms / "01-first-drop.txt", kRooms / "01-first-drop.solution", {}).line);
}

TEST_F(WebPage, AnAddressCannotSlipOptionsIntoTheRun) {
  const std::string html =
      Dom("index.html?room=rooms/01-first-drop.txt&script=rooms/01-first-drop.solution&fast=1"
          "&seed=1%0A--png%0Asprites.csp");
  EXPECT_EQ(ElementText(html, "problems"), "seed must be a whole number");
  EXPECT_EQ(ElementText(html, "outcome"), "");
}

// An 8-bit RGB picture, as Chromium's screenshots are.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::array<uint8_t, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool ReadRgbPng(const fs::path& file, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

TEST_F(WebPage, AScreenshotShowsTheRoomLetterboxedAsRenderDrawsIt) {
  const char* room = "05-hard-knocks";
  served_.Write("idle.script", "100000 key x\n");
  // Between the page's bar and the debugger's, 32 pixels each, 960 x 540: the picture
  // 720 x 540, centred.
  const int kBar = 32, kLeft = 120, kWidth = 720, kHeight = 540;
  const test::ProgramResult shot =
      Chromium(browser_,
               {"--window-size=960,604", "--virtual-time-budget=4000",
                "--screenshot=" + (browser_ / "shot.png").string()},
               server_.Url("index.html?room=rooms/" + std::string(room) +
                           ".txt&script=test/idle.script&seed=1"));
  ASSERT_EQ(shot.exitStatus, 0) << shot.err;
  RgbImage screen;
  ASSERT_TRUE(ReadRgbPng(browser_ / "shot.png", screen));
  ASSERT_EQ(screen.width, 960);
  ASSERT_EQ(screen.height, 604);

  test::TempDir dir;
  fs::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
  const test::ProgramResult render = test::RunProgram(
      test::PlayProgram("qroomtool"),
      {"render", (kRooms / (std::string(room) + ".txt")).string(), "first.png", "--seed", "1"},
      dir.path());
  ASSERT_EQ(render.exitStatus, 0) << render.err;
  IndexedImage first;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((dir / "first.png").string(), first, error)) << error;

  // Every screen pixel at the middle of its enlarged cell, but for what
  // moves on by itself (the clock, the figure) and the pointer, which the
  // first frame of render does not draw.
  auto moving = [](int x, int y) {
    return (x >= 190 && y >= 14 && y <= 33) || (x >= 30 && x <= 60 && y >= 130 && y <= 160) ||
           (x >= 155 && x <= 175 && y >= 95 && y <= 118);
  };
  int compared = 0, differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (moving(x, y)) continue;
      const int sx = kLeft + (2 * x + 1) * kWidth / 640;
      const int sy = kBar + (2 * y + 1) * kHeight / 400;
      ++compared;
      if (screen.At(sx, sy) != first.palette[first.pixels[y * 320 + x]]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
  // The bars beside the picture are black.
  for (int y = kBar; y < 572; y += 7) {
    for (int x : {0, 60, kLeft - 1, kLeft + kWidth, 900, 959}) {
      EXPECT_EQ(screen.At(x, y), (std::array<uint8_t, 3>{0, 0, 0})) << x << ", " << y;
    }
  }
}

// Where the middle of screen pixel (x, y) is on the page of 960 x 604.
double PageX(int x) { return 120 + (x + 0.5) * 720 / 320; }
double PageY(int y) { return 32 + (y + 0.5) * 540 / 200; }

const char kPlaying[] = "!document.getElementById('play').hidden";
const char kAtTheList[] = "!document.getElementById('home').hidden";

TEST_F(WebPage, AKeyPlaysTheRoomAndTheEndReturnsToTheList) {
  test::DevTools page(browser_.path(), server_.Url("index.html?room=rooms/01-first-drop.txt"), 960,
                      604);
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  EXPECT_EQ(page.Evaluate("document.getElementById('caption').textContent"),
            "qroomtool - First Drop");
  page.Key("4");  // the push that clears the room
  // The clear stays over the last frame until a key: the frames stand still.
  const std::string position = "document.getElementById('position').textContent";
  std::string before, now = page.Evaluate(position);
  for (int i = 0; i < 60 && (now != before || page.Evaluate(kPlaying) != "true"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    before = std::exchange(now, page.Evaluate(position));
  }
  ASSERT_EQ(now, before) << "the play goes on";
  EXPECT_EQ(page.Evaluate(kPlaying), "true");
  EXPECT_EQ(page.Evaluate(kAtTheList), "false");
  page.Key("x");
  EXPECT_TRUE(page.WaitFor(kAtTheList, 10));
}

TEST_F(WebPage, EscEndsThePlayTest) {
  test::DevTools page(browser_.path(), server_.Url("index.html?room=rooms/05-hard-knocks.txt"), 960,
                      604);
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  page.Key("Escape");
  EXPECT_TRUE(page.WaitFor(kAtTheList, 10));
}

TEST_F(WebPage, TheGamesPointerFollowsTheMouseThroughTheLetterbox) {
  const fs::path room = kRooms / "05-hard-knocks.txt";
  test::DevTools page(browser_.path(), server_.Url("index.html?room=rooms/05-hard-knocks.txt"), 960,
                      604);
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  // The pointer's own pixels: where a frame with it at (100, 60) differs
  // from one with it where the play-test puts it first.
  served_.Write("moved.script", "1 mouse 100 60\n");
  served_.Write("still.script", "1 key x\n");
  const Outcome moved = Native(room, served_ / "moved.script", {"--max-frames", "3"});
  const Outcome still = Native(room, served_ / "still.script", {"--max-frames", "3"});

  page.MovePointer(PageX(100), PageY(60));
  int pointer = 0, differing = 0;
  // Until a frame drawn after the move is on the screen.
  for (int attempt = 0; attempt < 20 && (pointer == 0 || differing > 0); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    browser_.Write("shot.png", page.Screenshot());
    RgbImage screen;
    ASSERT_TRUE(ReadRgbPng(browser_ / "shot.png", screen));
    pointer = differing = 0;
    for (int y = 40; y < 90; ++y) {
      for (int x = 80; x < 130; ++x) {
        const uint8_t index = moved.frame.pixels[y * 320 + x];
        if (index == still.frame.pixels[y * 320 + x]) continue;
        ++pointer;
        if (screen.At(static_cast<int>(PageX(x)), static_cast<int>(PageY(y))) !=
            moved.frame.palette[index]) {
          ++differing;
        }
      }
    }
  }
  EXPECT_GT(pointer, 20);
  EXPECT_EQ(differing, 0) << "of the pointer's " << pointer << " pixels";
}

// Played live, the page records what it was given: its recording, played
// by qroomtool play, ends as the page's run did, in the same state and
// with the same last frame.
TEST_F(WebPage, ALivePlayTestReplaysFromItsRecording) {
  test::DevTools page(browser_.path(), server_.Url("index.html?room=rooms/05-hard-knocks.txt"), 960,
                      604);
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  page.Key("2");
  page.Key("ArrowUp");
  page.MovePointer(PageX(160), PageY(150));  // a near wall, clicked
  page.Button(PageX(160), PageY(150), true);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  page.Button(PageX(160), PageY(150), false);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  page.Key("Escape");
  ASSERT_TRUE(page.WaitFor("!document.getElementById('results').hidden", 10));
  EXPECT_EQ(page.Evaluate(kAtTheList), "true");

  const std::string recording = page.Evaluate(
      "fetch(document.getElementById('recording').href).then((response) => response.text())");
  for (const char* line : {"\n--seed ", "\n--clock ", " key 2\n", " key Up\n", " mouse 160 150\n",
                           " press left\n", " release left\n", " key Esc\n"}) {
    EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
  }
  EXPECT_EQ(page.Evaluate("document.getElementById('recording').download"),
            "05-hard-knocks.script");
  served_.Write("live.script", recording);
  const Outcome native = Native(kRooms / "05-hard-knocks.txt", served_ / "live.script", {});
  EXPECT_TRUE(native.line.starts_with("ended by Esc after ")) << native.line;
  ExpectSame(FromPage(page.Evaluate("document.documentElement.outerHTML")), native);
}

// The debugger's buttons and timeline: a script opened frozen at frame
// 200 (from=200), ten frames on, back to frame 205 on the timeline, a push
// there: the recording keeps the script to there and the push, and replays
// on Linux to what the page shows.
TEST_F(WebPage, TheDebuggerSteppedBackOnTheTimelineAndBranchedReplaysFromItsRecording) {
  served_.Write("given.script", "10 key 4\n709 key 2\n1179 key 3\n");
  test::DevTools page(
      browser_.path(),
      server_.Url("index.html?room=rooms/05-hard-knocks.txt&script=test/given.script&from=200"),
      960, 604);
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  const auto at = [](int frame, int of) {
    return "document.getElementById('position').textContent === 'frozen at frame " +
           std::to_string(frame) + " of " + std::to_string(of) + "'";
  };
  const std::string position = "document.getElementById('position').textContent";
  ASSERT_TRUE(page.WaitFor(at(200, 200), 10)) << page.Evaluate(position);
  page.Evaluate("[...Array(10)].forEach(() => document.getElementById('one-on').click())");
  ASSERT_TRUE(page.WaitFor(at(210, 210), 10)) << page.Evaluate(position);
  page.Evaluate("document.getElementById('path').click()");
  page.Evaluate(
      "(() => { const t = document.getElementById('timeline'); t.value = '205';"
      " t.dispatchEvent(new Event('input')); })()");
  ASSERT_TRUE(page.WaitFor(at(205, 210), 10)) << page.Evaluate(position);
  page.Key("1");
  page.Evaluate("document.getElementById('one-on').click()");
  ASSERT_TRUE(page.WaitFor(at(206, 206), 10)) << page.Evaluate(position);
  page.Key("Escape");
  ASSERT_TRUE(page.WaitFor("!document.getElementById('results').hidden", 10));

  const std::string recording = page.Evaluate(
      "fetch(document.getElementById('recording').href).then((response) => response.text())");
  EXPECT_NE(recording.find("\n10 key 4\n206 key 1\n"), std::string::npos) << recording;
  for (const char* gone : {"709 ", "1179 ", "F6", "F7", "F8", "F9"}) {
    EXPECT_EQ(recording.find(gone), std::string::npos) << gone << " in\n" << recording;
  }
  served_.Write("branched.script", recording);
  const Outcome native = Native(kRooms / "05-hard-knocks.txt", served_ / "branched.script", {});
  EXPECT_EQ(native.line, "ended by Esc after 207 frames");
  ExpectSame(FromPage(page.Evaluate("document.documentElement.outerHTML")), native);
}

TEST_F(WebPage, AChosenFilePlaysAndLinksToItself) {
  const std::vector<uint8_t> room = test::ReadFileBytes(kRooms / "05-hard-knocks.txt");
  browser_.Write("my room.txt", room);
  test::DevTools page(browser_.path(), server_.Url("index.html"), 960, 604);
  ASSERT_TRUE(page.WaitFor("document.querySelectorAll('#rooms li').length > 0", 30));
  EXPECT_EQ(page.Evaluate("document.querySelectorAll('#rooms li').length"), "33");
  EXPECT_EQ(page.Evaluate("document.querySelector('#rooms li').textContent"), "First Drop");

  ASSERT_TRUE(page.ChooseFile("file", browser_ / "my room.txt"));
  ASSERT_TRUE(page.WaitFor(kPlaying, 30));
  EXPECT_EQ(page.Evaluate("document.getElementById('caption').textContent"),
            "qroomtool - Hard Knocks");
  page.Evaluate("document.getElementById('make-link').click()");
  EXPECT_EQ(page.Evaluate("document.getElementById('link').value"),
            server_.Url("index.html") + "#room=" + Base64Url(room, false));
  page.Key("Escape");
  EXPECT_TRUE(page.WaitFor(kAtTheList, 10));
}

// A room pack of three rooms, made by qroomtool page from the page of the
// web build and opened from a file: address with no server: it lists its
// rooms, and each room's solution plays to what qroomtool play gives.
TEST_F(WebPage, ARoomPackPlaysFromAFileAsQroomtoolPlay) {
  const test::TempDir dir;
  fs::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
  // A designer's room with a solution of its own, beside two built-in ones.
  fs::copy_file(kRooms / "13-wanderers.txt", dir / "mine.txt");
  fs::copy_file(kRooms / "13-wanderers.solution", dir / "mine.solution");
  const std::vector<fs::path> rooms = {kRooms / "01-first-drop.txt", dir / "mine.txt",
                                       kRooms / "33-grand-finale.txt"};
  const test::ProgramResult made = test::RunProgram(
      test::PlayProgram("qroomtool"),
      {"page", "pack.html", rooms[0].string(), "mine", rooms[2].string(), "--web", kPage.string()},
      dir.path());
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  EXPECT_EQ(made.out, "pack.html: 3 rooms, 3 with a solution\n");

  // The page's DOM once it has listed its rooms, said what is wrong, or
  // shown a run's outcome. Waited for in real time: the program is
  // compiled from the page itself, which no virtual clock waits for.
  const std::string file = "file://" + (dir / "pack.html").string();
  const auto dom = [&](const std::string& query) {
    test::DevTools page(browser_.path(), file + query, 960, 720);
    const std::string shown = query.empty() ? "document.querySelector('#rooms li') !== null"
                                            : "document.getElementById('outcome').textContent !== "
                                              "'' || !document.getElementById('problems').hidden";
    EXPECT_TRUE(page.WaitFor(shown, 60)) << query;
    return page.Evaluate("document.documentElement.outerHTML");
  };
  const std::string list = dom("");
  EXPECT_NE(list.find("<button>First Drop</button>"), std::string::npos) << list;
  EXPECT_NE(list.find("<button>Grand Finale</button>"), std::string::npos);
  EXPECT_EQ(ElementText(list, "problems"), "");
  for (size_t n = 1; n <= rooms.size(); ++n) {
    SCOPED_TRACE(rooms[n - 1]);
    fs::path solution = rooms[n - 1];
    solution.replace_extension(".solution");
    ExpectSame(FromPage(dom("?room=" + std::to_string(n) + "&solution=1&fast=1")),
               Native(rooms[n - 1], solution, {}));
  }
  EXPECT_NE(ElementText(dom("?room=4&solution=1&fast=1"), "problems").find("no room 4"),
            std::string::npos);
}

}  // namespace
}  // namespace qrk
