#pragma once
// What the page's panels show of the editor, as JSON for edit.js: the
// cursor and the selection, the header, the warnings of qroomtool check
// with where they stand, the status lines, the wall tiles, the last
// test-play; and once, what does not change: the kinds, the groups and
// the game's palette. Texts are DOS bytes, each byte written as the
// character of that number, so that the JSON is plain ASCII.
#include <string>

#include "editor/edit_session.h"

namespace qrk {

std::string EditorStateJson(EditSession& session, const RoomDocument& doc,
                            const std::string& solutionFile);

// The side of the square each group's gem is drawn in for the panels
// (qrk_edit_gems): wider than the widest gem, 28 of them across the 320
// pixels of a page.
inline constexpr int kGemSquare = 11;

std::string EditorPaletteJson();

}  // namespace qrk
