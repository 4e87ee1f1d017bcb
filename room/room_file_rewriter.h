#pragma once
// A room file written back after its room has changed: only the values
// that differ from what the file reads to are rewritten, each in its place,
// and every other byte stays as it was (headings, notes, spacing, line
// ends, whatever follows an end-of-file character). Undoing every change
// gives the file back byte for byte.
#include <string>
#include <string_view>

namespace qrk {

struct GameState;

// base: a room file that reads without error. room: its room fields as
// they should now read (name, colour, start cell, radius, bounce factor,
// push strength, cells, groups and wall marks). False, with the reason in
// problem, when base does not read or room holds a value that no room file
// can say; text is then left alone.
bool RewriteRoomText(std::string_view base, const GameState& room, std::string& text,
                     std::string& problem);

// A new room file for room, in the layout that qroomtool extract writes,
// with the name as it is (not filled up with spaces).
bool NewRoomText(const GameState& room, std::string& text, std::string& problem);

}  // namespace qrk
