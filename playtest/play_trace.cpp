#include "playtest/play_trace.h"

#include <cstdio>

#include "platform/headless/play_script.h"
#include "sim/cell_codes.h"
#include "sim/item_effects.h"

namespace qrk {

std::string CellText(CellCoord c) {
  return "cell " + std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

// A block by its character in the room file: 1 to 9, A to F.
std::string BlockText(uint8_t code) {
  // The kind indexes the digits directly, so it must lie in 0 to 15; kind 11 gives "block B".
  return std::string("block ") + "0123456789ABCDEF"[Kind(code)];
}

namespace {
constexpr const char* kFaceNames[kFaceCount] = {"-x", "+x", "-y", "+y", "-z", "+z"};
}  // namespace

// Joins the names of the set bits with spaces: the bits of -x and +z give "-x +z", and no bits
// give "none".
std::string PushesText(uint8_t pushes) {
  std::string text;
  for (Face f : kFaces) {
    if (pushes & FaceBit(f)) text += std::string(text.empty() ? "" : " ") + kFaceNames[f];
  }
  return text.empty() ? "none" : text;
}

namespace {

std::string GroupText(int group) {
  // A group without an effect name is written as its bare number, with no comma after it.
  const std::string_view effect = ItemEffectName(group);
  return "group " + std::to_string(group) + (effect.empty() ? "" : ", " + std::string(effect));
}

std::string WallText(Face wall) { return std::string("the ") + kFaceNames[wall] + " wall"; }

std::string Describe(const GameState& g, const PlayEvent& e, long long frames) {
  switch (e.kind) {
    case PlayEventKind::kPushes:
      return "pushes: " + PushesText(g.pushSet);
    case PlayEventKind::kBlockHit: {
      // A dent takes one off the kind, which is the hits the block takes.
      const int left = Kind(e.code);
      return BlockText(e.code + 1) + " at " + CellText(e.cell) + " hit, " + std::to_string(left) +
             (left == 1 ? " hit left" : " hits left");
    }
    case PlayEventKind::kBlockBroken:
      return BlockText(e.code) + " at " + CellText(e.cell) + " broken" +
             (e.item ? ", leaving its item (" + GroupText(e.group) + ")" : "");
    case PlayEventKind::kBlockAppeared:
      return BlockText(e.code) + " appeared at " + CellText(e.cell);
    case PlayEventKind::kBlockMoved:
      return BlockText(e.code) + " moved from " + CellText(e.from) + " to " + CellText(e.cell);
    case PlayEventKind::kItemTaken:
      return "item taken at " + CellText(e.cell) + ": " + GroupText(e.group);
    case PlayEventKind::kItemAppeared:
      return "item appeared at " + CellText(e.cell) + ": " + GroupText(e.group);
    case PlayEventKind::kItemGone:
      return "item at " + CellText(e.cell) + " gone (" + GroupText(e.group) + ")";
    case PlayEventKind::kEffectEnded:
      return "effect ended: " + std::string(ItemEffectName(e.group)) + " (group " +
             std::to_string(e.group) + ")";
    case PlayEventKind::kBallLeft: {
      const std::string tile = "tile row " + std::to_string(e.tileRow) + ", column " +
                               std::to_string(e.tileColumn) + " of " + WallText(e.wall);
      return g.wallMarks[WallTileIndex(e.wall, e.tileRow, e.tileColumn)]
                 ? "ball left the room through the opening at " + tile
                 : "ball left the room through " + tile + ", the walls being open";
    }
    case PlayEventKind::kTurned: {
      char angle[32];
      std::snprintf(angle, sizeof angle, "%+.3f", e.angle);
      return std::string("view turned about ") + "xyz"[e.axis] + " by " + angle;
    }
    case PlayEventKind::kPaused:
      return "paused";
    case PlayEventKind::kResumed:
      return "pause ended";
    case PlayEventKind::kEnded:
      return "end: " + EndAfterFramesText(e.end, frames);
    case PlayEventKind::kFrameShown:
      break;
  }
  return {};
}

}  // namespace

void PlayTrace::Line(const GameState& g, long long frame, const std::string& what) {
  char stamp[24];
  // The longest long long takes 20 characters; with two spaces and the terminator that is 23,
  // which fits the buffer.
  std::snprintf(stamp, sizeof stamp, "%7lld  ", frame);
  text_ += stamp + ClockText(g.elapsedTime) + "  " + what + "\n";
}

void PlayTrace::Rewound(int64_t framesShown) {
  if (framesShown >= framesShown_) return;
  text_.resize(framesShown > 0 ? frameEnds_[static_cast<size_t>(framesShown - 1)] : 0);
  frameEnds_.resize(static_cast<size_t>(framesShown));
  framesShown_ = framesShown;
}

void PlayTrace::OnEvent(const GameState& g, const PlayEvent& e) {
  if (e.kind == PlayEventKind::kFrameShown) {
    ++framesShown_;
    frameEnds_.push_back(text_.size());
    return;
  }
  // An event is stamped with the frame by whose end it has happened (the
  // ticks that run as a page is shown belong to that page's frame), as a
  // run cut at that frame holds it.
  if (e.kind != PlayEventKind::kEnded) {
    Line(g, framesShown_ + 1, Describe(g, e, framesShown_));
    return;
  }
  Line(g, framesShown_, Describe(g, e, framesShown_));
  Line(g, framesShown_,
       std::to_string(g.blocksLeft) + (g.blocksLeft == 1 ? " block left" : " blocks left"));
  for (int i = 0; i < kCells; ++i) {
    if (!IsBlock(g.cellCodes[i])) continue;
    Line(g, framesShown_, BlockText(g.cellCodes[i]) + " at " + CellText(CellAt(i)));
  }
}

}  // namespace qrk
