/*
 * Checks the byte layout of a RoomRecord and the way back from record to room text. ReadFixture
 * turns fixture lines into a GameState, BuildRoomRecord packs that into bytes, and WriteRoomText
 * makes a text that must read and pack to the same record. Bytes that no room text could produce
 * must be refused with a problem.
 */
#include "room/room_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_text_writer.h"
#include "tests/room/room_fixture.h"

namespace qrk {
namespace {

std::unique_ptr<GameState> ReadFixture(const std::vector<std::string>& lines) {
  auto g = std::make_unique<GameState>();
  const std::string text = test::Join(lines);
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  return g;
}

// Low byte first: 300 is stored as 0x2C, 0x01.
uint16_t Word(const RoomRecord& r, size_t at) {
  return static_cast<uint16_t>(r[at] | r[at + 1] << 8);
}

TEST(RoomRecord, FieldsAtTheirOffsets) {
  std::vector<std::string> lines = test::RoomLines();
  lines[3] = "-1 7 300";
  auto g = ReadFixture(lines);
  const RoomRecord r = BuildRoomRecord(*g);
  EXPECT_EQ(std::string(r.begin(), r.begin() + 40), "Test room" + std::string(31, ' '));
  EXPECT_EQ(g->roomName.View().size(), 40u) << "the name in the state is filled up too";
  EXPECT_EQ(r[40], 3);
  EXPECT_EQ(Word(r, 41), 0xFFFF);
  EXPECT_EQ(Word(r, 43), 7);
  EXPECT_EQ(Word(r, 45), 300);
  EXPECT_EQ(r[47], 12);
  float bounce = 0, push = 0;
  std::memcpy(&bounce, r.data() + 48, 4);
  std::memcpy(&push, r.data() + 52, 4);
  EXPECT_EQ(bounce, 0.8f);
  EXPECT_EQ(push, 0.05f);
  // Cells, groups and wall marks are 216 bytes each (6 * 6 * 6), so they start at 56, 272 and 488.
  EXPECT_EQ(r[56 + CellIndex(1, 0, 5)], 194 + 32);
  EXPECT_EQ(r[272 + CellIndex(3, 0, 5)], 248);
  EXPECT_EQ(r[488 + WallTileIndex(1, 0, 4)], 1);

  lines[0] = std::string(40, 'x');
  const RoomRecord full = BuildRoomRecord(*ReadFixture(lines));
  // A name of 40 characters has no terminator: the colour byte, 3, follows at once.
  EXPECT_EQ(std::string(full.begin(), full.begin() + 41), std::string(40, 'x') + '\3');
}

TEST(RoomText, WritesARoomThatReadsBackIdentically) {
  std::vector<std::string> lines = test::RoomLines();
  lines[0] = "  Spaced name  ";
  lines[3] = "-3 2 40000";
  lines[5] = "-1e-45";
  lines[7] = "3.4028235e38";
  lines[12] = "  .'F'. . . 9'   $F 31 04 00 99 -1";
  const RoomRecord record = BuildRoomRecord(*ReadFixture(lines));
  std::string text, problem;
  ASSERT_TRUE(WriteRoomText(record, text, problem)) << problem;
  // As many lines as the fixture: 10 for the header, 42 for the rows, the walls heading and 6 wall
  // lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 59);
  auto back = std::make_unique<GameState>();
  ASSERT_TRUE(ReadRoomBytes(*back, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  EXPECT_EQ(BuildRoomRecord(*back), record);
}

TEST(RoomText, RefusesWhatNoRoomFileCanSay) {
  const RoomRecord good = BuildRoomRecord(*ReadFixture(test::RoomLines()));
  struct Case {
    const char* what;
    size_t at;
    uint8_t byte;
  };
  const Case cases[] = {
      {"cell code 1", 56, 1},     {"cell code 208", 56, 208}, {"group byte 33", 272, 33},
      {"group byte 24", 272, 24}, {"wall mark 2", 488, 2},    {"line end in the name", 5, '\n'},
      {"a NaN bounce", 51, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomRecord r = good;
    r[c.at] = c.byte;
    // Bounce takes bytes 48 to 51, the highest last. 0.8 is 0x3F4CCCCD, and with only the top byte
    // set to FF it would be 0xFF4CCCCD, still a finite number; the top bit of byte 50 completes
    // the exponent.
    if (c.at == 51) r[50] = 0xC0;  // 0xFFC0xxxx is a NaN
    std::string text, problem;
    EXPECT_FALSE(WriteRoomText(r, text, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
}  // namespace qrk
