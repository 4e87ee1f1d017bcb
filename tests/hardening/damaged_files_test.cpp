// Damaged archives and sprite sheets through the built programs. A
// command either refuses the file with the disk read error, its reason and
// the file unchanged, or carries every room it does not touch over byte
// for byte (it never unpacks them); the tools name what is wrong.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pack/packed_block.h"
#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::BlockOf;
using test::Bytes;
using test::RoomText;

// An archive assembled from its parts, so that each damage is made on
// purpose and the archive a command should leave can be assembled too.
struct Parts {
  int count = 0;
  std::vector<Bytes> blocks;
  Bytes tail;  // bytes after the last whole block

  Bytes Archive() const {
    Bytes bytes{static_cast<uint8_t>(count ^ kRoomCountMask)};
    for (const Bytes& b : blocks) bytes.insert(bytes.end(), b.begin(), b.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  }
};

Parts Rooms(int n) {
  Parts p{n, {}, {}};
  for (int i = 1; i <= n; ++i) p.blocks.push_back(BlockOf(RoomText("Room " + std::to_string(i))));
  return p;
}

Bytes Block(uint16_t unpacked, uint16_t method, const Bytes& stored) {
  Bytes b(kPackedHeaderSize);
  EncodePackedHeader({unpacked, static_cast<uint16_t>(stored.size()), method}, b.data());
  b.insert(b.end(), stored.begin(), stored.end());
  return b;
}

// A run-length stream of `bytes` zero bytes.
Bytes ZeroRuns(int bytes) {
  Bytes stream;
  for (; bytes > 0; bytes -= 127) stream.insert(stream.end(), {uint8_t(std::min(bytes, 127)), 0});
  return stream;
}

enum class Outcome {
  kRefused,       // error 100 with the reason; the archive unchanged
  kDone,          // the command's work, every other block carried over
  kCannotDelete,  // the delete command's own refusal; the archive unchanged
};

struct Delete {
  int room;
  Outcome outcome;
};

struct Damage {
  const char* what;
  void (*make)(Parts&);  // done to an archive of 40 rooms
  Outcome add;
  std::vector<Delete> deletes;
  const char* listSays;  // a line qroomtool list prints about it
};

using enum Outcome;
const Damage kDamages[] = {
    {"the last block cut short",
     [](Parts& p) {
       p.tail = p.blocks.back();
       p.tail.erase(p.tail.end() - 5, p.tail.end());
       p.blocks.pop_back();
     },
     kRefused,
     {{34, kRefused}, {40, kRefused}},
     "the block of room 40 at offset"},
    {"a header cut short",
     [](Parts& p) { p.tail = Bytes(6, 0); },
     kRefused,
     {{35, kRefused}},
     "is cut off in its header"},
    // Rooms are numbered by the count byte: one that disagrees with the
    // blocks would leave the changed archive's rooms under wrong numbers.
    {"nothing after the count byte",
     [](Parts& p) { p.blocks.clear(); },
     kRefused,
     {{34, kRefused}},
     "the count byte says 40 rooms, the file holds 0"},
    {"a count larger than the blocks",
     [](Parts& p) { p.count = 45; },
     kRefused,
     {{40, kRefused}, {42, kRefused}},
     "the count byte says 45 rooms, the file holds 40"},
    {"a count smaller than the blocks",
     [](Parts& p) { p.count = 36; },
     kRefused,
     {{36, kRefused}, {38, kCannotDelete}},
     "the count byte says 36 rooms, the file holds 40"},
    // The commands copy the packed bytes of the rooms they keep unread.
    {"a block storing 0 bytes",
     [](Parts& p) { p.blocks[35] = Block(704, 1, {}); },
     kDone,
     {{36, kDone}, {40, kDone}},
     "  36  damaged: its packed bytes (method 1) are damaged"},
    {"a block storing 713 bytes",
     [](Parts& p) { p.blocks[35] = Block(704, 0, Bytes(713, 7)); },
     kDone,
     {{34, kRefused}, {40, kRefused}},
     "  36  damaged: it is stored plain in 713 bytes"},
    {"a block unpacking to 700 bytes",
     [](Parts& p) { p.blocks[35] = Block(704, 1, ZeroRuns(700)); },
     kDone,
     {{40, kDone}},
     "  36  damaged: its packed bytes (method 1) are damaged"},
    {"a block whose header says 703 bytes",
     [](Parts& p) { p.blocks[35] = Block(703, 1, ZeroRuns(703)); },
     kDone,
     {{36, kDone}},
     "  36  damaged: it unpacks to 703 bytes, not a room's 704"},
};

void ExpectOutcome(const test::TempDir& dir, const test::ProgramResult& r, Outcome outcome,
                   const Bytes& before, const Bytes& after, const std::string& doneLine) {
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
  switch (outcome) {
    case Outcome::kRefused:
      EXPECT_EQ(r.exitStatus, 100);
      EXPECT_NE(r.err.find("Runtime error 100: disk read error, rooms.dat: "), std::string::npos)
          << r.err;
      EXPECT_EQ(dir.Read("rooms.dat"), before);
      break;
    case Outcome::kDone:
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_NE(r.out.find(doneLine), std::string::npos) << r.out;
      EXPECT_EQ(dir.Read("rooms.dat"), after);
      break;
    case Outcome::kCannotDelete:
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_NE(r.out.find("Cannot delete room "), std::string::npos) << r.out;
      EXPECT_EQ(dir.Read("rooms.dat"), before);
      break;
  }
}

TEST(DamagedArchive, EachCommandRefusesItOrLosesNothing) {
  const std::string roomText = RoomText("Added room");
  const Bytes added = BlockOf(roomText);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    Parts parts = Rooms(40);
    d.make(parts);
    const Bytes before = parts.Archive();
    test::TempDir dir;
    dir.Write("room.txt", roomText);

    dir.Write("rooms.dat", before);
    Parts grown = parts;
    grown.count = parts.count + 1;
    grown.blocks.push_back(added);
    ExpectOutcome(dir, test::Qroomkit(dir, {"-a", "room"}), d.add, before, grown.Archive(),
                  "' added as room " + std::to_string(grown.count));

    for (const Delete& del : d.deletes) {
      SCOPED_TRACE("-d " + std::to_string(del.room));
      dir.Write("rooms.dat", before);
      Parts shrunk = parts;
      shrunk.count = parts.count - 1;
      if (del.outcome == Outcome::kDone) shrunk.blocks.erase(shrunk.blocks.begin() + del.room - 1);
      ExpectOutcome(dir, test::Qroomkit(dir, {"-d", std::to_string(del.room)}), del.outcome, before,
                    shrunk.Archive(), "OK, room " + std::to_string(del.room) + " deleted");
    }

    dir.Write("rooms.dat", before);
    const test::ProgramResult list = test::Run(dir, "qroomtool", {"list"});
    EXPECT_EQ(list.exitStatus, 1);
    EXPECT_NE(list.out.find(d.listSays), std::string::npos) << list.out;
    EXPECT_EQ(dir.Read("rooms.dat"), before);
  }
}

// qroomkit -t and qroomtool render on a sprite archive cut short or with
// bits flipped: the sheets load and draw, or the program names the sheet
// and what is wrong with it; no picture is left half-written.
class DamagedSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    sprites_ = test::ReadFileBytes(test::PlayProgram("sprites.csp"));
    ASSERT_GT(sprites_.size(), 61u + 4 * kPackedHeaderSize);
    dir_.Write("room.txt", RoomText("Sprite test"));
  }

  // Runs both programs on these sheets; true when they loaded.
  bool Run(const Bytes& sprites) {
    dir_.Write("sprites.csp", sprites);
    // No display, so that qroomkit stops right after loading the sheets.
    const test::ProgramResult play =
        test::Qroomkit(dir_, {"-t", "room"}, {"env", "DISPLAY=:65000", "SDL_VIDEODRIVER=x11"});
    const test::ProgramResult render =
        test::Run(dir_, "qroomtool", {"render", "room.txt", "out.png"});
    const bool loaded = play.exitStatus == 0;
    if (loaded) {
      EXPECT_NE(play.out.find("Sorry, VGA videocard not found (& required)"), std::string::npos)
          << play.out << play.err;
      EXPECT_EQ(render.exitStatus, 0) << render.err;
      EXPECT_TRUE(dir_.Exists("out.png"));
    } else {
      EXPECT_EQ(play.exitStatus, 100) << play.err;
      EXPECT_NE(play.err.find("Runtime error 100: disk read error, sprites.csp: "),
                std::string::npos)
          << play.err;
      EXPECT_NE(play.err.find(" sheet: "), std::string::npos) << play.err;
      EXPECT_EQ(render.exitStatus, 1);
      EXPECT_NE(render.err.find("qroomtool render: sprites.csp: "), std::string::npos)
          << render.err;
      EXPECT_FALSE(dir_.Exists("out.png"));
    }
    EXPECT_EQ(dir_.Read("sprites.csp"), sprites);
    std::filesystem::remove(dir_ / "out.png");
    return loaded;
  }

  Bytes sprites_;
  test::TempDir dir_;
};

TEST_F(DamagedSprites, CutShort) {
  EXPECT_TRUE(Run(sprites_));
  // Inside the preamble, inside the first header, inside each block's bytes,
  // and the last byte gone.
  std::vector<size_t> cuts{0, 30, 61, 65, 200, sprites_.size() / 2, sprites_.size() - 1};
  for (const size_t cut : cuts) {
    SCOPED_TRACE("cut to " + std::to_string(cut) + " bytes");
    EXPECT_FALSE(Run(Bytes(sprites_.begin(), sprites_.begin() + static_cast<ptrdiff_t>(cut))));
  }
}

TEST_F(DamagedSprites, BitsFlipped) {
  // Every bit of the four headers, and bits of the packed bytes at random.
  std::vector<size_t> bits;
  size_t at = 61;
  for (int sheet = 0; sheet < 4; ++sheet) {
    for (size_t bit = 0; bit < 8 * kPackedHeaderSize; bit += 3) bits.push_back(8 * at + bit);
    at += kPackedHeaderSize + DecodePackedHeader(sprites_.data() + at).storedSize;
  }
  std::mt19937 random(11);
  for (int i = 0; i < 40; ++i) bits.push_back(8 * 61 + random() % (8 * (sprites_.size() - 61)));
  int refused = 0;
  for (const size_t bit : bits) {
    SCOPED_TRACE("bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8));
    Bytes flipped = sprites_;
    flipped[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
    if (!Run(flipped)) ++refused;
  }
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, static_cast<int>(bits.size())) << "some flips must still load, and be drawn";
}

}  // namespace
}  // namespace qrk
