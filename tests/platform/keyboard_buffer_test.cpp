/*
 * Checks that keys leave the buffer in the order they went in, that a key without a character is
 * read in two steps, and that a full buffer refuses more.
 */
#include "platform/keyboard_buffer.h"

#include <gtest/gtest.h>

namespace qrk {
namespace {

TEST(KeyboardBuffer, SpecialKeysArriveAsZeroThenScanCode) {
  KeyboardBuffer kb;
  kb.PushChar('2');
  kb.Push(SpecialKey(ScanCode::kUp));
  kb.Push(kEscKey);
  EXPECT_EQ(kb.ReadKey(), '2');
  EXPECT_EQ(kb.ReadKey(), 0);
  EXPECT_TRUE(kb.KeyWaiting());
  EXPECT_EQ(kb.ReadKey(), 72);
  EXPECT_EQ(kb.ReadKey(), 27);  // a key with a character reads as that alone
  EXPECT_FALSE(kb.KeyWaiting());
}

TEST(KeyboardBuffer, HoldsFifteenKeys) {
  KeyboardBuffer kb;
  for (int i = 0; i < KeyboardBuffer::kDepth; ++i) EXPECT_TRUE(kb.PushChar('a' + i));
  // The refused key must not displace one already held, which the reads below confirm.
  EXPECT_FALSE(kb.PushChar('z'));
  for (int i = 0; i < KeyboardBuffer::kDepth; ++i) EXPECT_EQ(kb.ReadKey(), 'a' + i);
  EXPECT_FALSE(kb.KeyWaiting());
}

}  // namespace
}  // namespace qrk
