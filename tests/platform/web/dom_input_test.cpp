/*
 * Checks how a browser's key names and button numbers become BIOS keys and mouse driver buttons.
 * One call serves special keys and characters alike, because the browser names a printable key by
 * the character it types. The flag beside the name tells whether Alt is held.
 */
#include "platform/web/dom_input.h"

#include <gtest/gtest.h>

namespace qrk::web {
namespace {

TEST(DomKeys, KeysArriveAsTheBiosBuffersThem) {
  struct Case {
    const char* key;
    BiosKey bios;
  };
  const Case cases[] = {
      {"Escape", kEscKey},
      {"Enter", kEnterKey},
      {"ArrowUp", SpecialKey(ScanCode::kUp)},
      {"ArrowDown", SpecialKey(ScanCode::kDown)},
      {"ArrowLeft", SpecialKey(ScanCode::kLeft)},
      {"ArrowRight", SpecialKey(ScanCode::kRight)},
      {"Home", SpecialKey(ScanCode::kHome)},
      {"PageDown", SpecialKey(ScanCode::kPgDn)},
      {"Insert", SpecialKey(ScanCode::kIns)},
      {"F10", SpecialKey(ScanCode::kF10)},
      {"1", {'1', ScanCode::kNone}},
      {"6", {'6', ScanCode::kNone}},
      {"p", {'p', ScanCode::kNone}},
      {"P", {'P', ScanCode::kNone}},
      {" ", {' ', ScanCode::kNone}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromDom(c.key, false), c.bios) << c.key;
  }
}

TEST(DomKeys, KeysWithoutABiosCodeAreNone) {
  // Modifiers alone, keys the PC had not, a letter without an ASCII code.
  for (const char* key : {"Shift", "Control", "F11", "Clear", "Unidentified", "\xc3\xa9", ""}) {
    EXPECT_FALSE(KeyFromDom(key, false).has_value()) << key;
  }
}

TEST(DomKeys, AltEnterTogglesTheFullScreenAndAltTypesNothing) {
  EXPECT_TRUE(IsFullScreenToggle("Enter", true));
  EXPECT_FALSE(IsFullScreenToggle("Enter", false));
  EXPECT_FALSE(KeyFromDom("Enter", true).has_value());
  EXPECT_FALSE(KeyFromDom("x", true).has_value());
  // Alt holds back Enter and characters, but an arrow key still comes through unchanged.
  EXPECT_EQ(KeyFromDom("ArrowUp", true), SpecialKey(ScanCode::kUp));
}

// Browsers count left 0, middle 1, right 2, so middle and right trade places for the driver. A
// further button gives -1.
TEST(DomMouse, ButtonsMapToTheDriversButtons) {
  EXPECT_EQ(DriverButton(0), 0);
  EXPECT_EQ(DriverButton(2), 1);
  EXPECT_EQ(DriverButton(1), 2);
  EXPECT_EQ(DriverButton(3), -1);
}

}  // namespace
}  // namespace qrk::web
