#pragma once
// The editor's picture: the room as the play-test draws it, with the cell
// cursor drawn at its turn in the painter's order (and dotted over
// everything, so that it is never lost behind blocks), the selected wall
// tile, the panel and the room name; over them the status lines, the
// header values, the gem of the group in hand, and the prompt or help.
#include <string>
#include <string_view>
#include <vector>

#include "editor/room_editor.h"
#include "render/compose_frame.h"

namespace qrk {

inline constexpr uint8_t kCursorColour = 21 * 8 + 7;  // the brightest yellow
// On a block of a colour near the yellow: the brightest blue.
inline constexpr uint8_t kCursorOtherColour = 5 * 8 + 7;
inline constexpr uint8_t kMarkColour = 12 * 8 + 7;  // the brightest red, for marked cells

// The room's line (what the last key did, the first warning, the blocks
// and whether they are saved) as the column on the left shows it: wrapped
// over a few short rows beside the room, the last cut with "..." when it
// is too long.
std::vector<std::string> RoomLineRows(std::string_view text);

// Built in frame.drawPage, without the mouse cursor.
void ComposeEditorFrame(RoomEditor& editor, const FrameResources& frame);

// The last page of a test-play that ended by itself (picture, a page of
// palette indices), with how it ended and the time it took over it, as the
// play window shows an end, and that a key goes back.
void ComposeTestPlayEnd(const uint8_t* picture, std::string_view end, std::string_view time,
                        const FrameResources& frame);

}  // namespace qrk
