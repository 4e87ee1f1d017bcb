#pragma once
// The PC character set that the game draws text in, byte by byte, written
// out as the Unicode characters it shows, so that a console can show what
// the game will.
#include <string>
#include <string_view>

namespace qrk {

// Each byte as the character the PC shows for it, in UTF-8.
std::string PcTextAsUtf8(std::string_view bytes);

}  // namespace qrk
