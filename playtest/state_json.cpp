#include "playtest/state_json.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>

#include "room/float_text.h"

namespace qrk {

namespace {

class JsonObject {
 public:
  // About the length of a state's text, so that it grows once or not at all.
  JsonObject() : out_(1, '{') { out_.reserve(24576); }
  std::string Finish() {
    out_ += "\n}\n";
    return std::move(out_);
  }

  template <typename T>
  void Field(const char* name, const T& value) {
    // The separator goes in front of a field rather than after it, so the last field has no
    // trailing comma, which JSON forbids.
    out_ += first_ ? "\n  \"" : ",\n  \"";
    first_ = false;
    out_ += name;
    out_ += "\": ";
    Value(value);
  }

 private:
  void Value(float v) {
    if (!std::isfinite(v)) {
      out_ += "null";  // JSON has no infinities
      return;
    }
    char text[kFloatTextMost];
    out_.append(text, WriteShortestFloat(v, text));
  }
  template <std::integral T>
  void Value(T v) {
    char text[12];
    out_.append(text, std::to_chars(text, text + sizeof text, v).ptr);
  }
  void Value(const Vec3& v) { Array(std::array<float, 3>{v.x, v.y, v.z}); }
  void Value(const CellCoord& c) { Array(std::array<int16_t, 3>{c.x, c.y, c.z}); }
  void Value(const ScreenPoint& p) { Array(std::array<int16_t, 2>{p.x, p.y}); }
  void Value(const Mat4& m) { Array(m.m); }
  void Value(const ShortString& s) {
    out_ += '"';
    for (char c : s.View()) {
      const auto byte = static_cast<uint8_t>(c);
      if (byte == '"' || byte == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20 || byte >= 0x7F) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", byte);  // the byte as its Latin-1 character
        out_ += buf;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  template <typename Range>
  void Array(const Range& items) {
    out_ += '[';
    bool first = true;
    for (const auto& item : items) {
      if (!first) out_ += ", ";
      first = false;
      Value(item);
    }
    out_ += ']';
  }
  template <typename T, size_t N>
  void Value(const std::array<T, N>& items) {
    Array(items);
  }

  std::string out_;
  bool first_ = true;
};

}  // namespace

std::string StateToJson(const GameState& g) {
  JsonObject j;
// The key is the member's own identifier, so renaming a member changes the JSON that readers see.
// A new member is written only once it has a line here, and its type may need a Value overload.
#define QRK_FIELD(name) j.Field(#name, g.name)
  QRK_FIELD(roomName);
  QRK_FIELD(nameColour);
  QRK_FIELD(cellCodes);
  QRK_FIELD(cellGroups);
  QRK_FIELD(wallMarks);
  QRK_FIELD(blocksLeft);
  QRK_FIELD(bounceFactor);
  QRK_FIELD(savedBounceFactor);
  QRK_FIELD(pushStrength);
  QRK_FIELD(ballCell);
  QRK_FIELD(ballPos);
  QRK_FIELD(ballVel);
  QRK_FIELD(ballRadius);
  QRK_FIELD(baseRadius);
  QRK_FIELD(ballCellLow);
  QRK_FIELD(ballCellHigh);
  QRK_FIELD(bounceFaces);
  QRK_FIELD(blockHitThisStep);
  QRK_FIELD(ballInRoom);
  QRK_FIELD(ballOutOfView);
  QRK_FIELD(pushSet);
  QRK_FIELD(pushMode);
  QRK_FIELD(roomCorners);
  QRK_FIELD(cornerScreen);
  QRK_FIELD(lattice);
  QRK_FIELD(latticeScreen);
  QRK_FIELD(faceNormals);
  QRK_FIELD(faceShade);
  QRK_FIELD(roomAxisX);
  QRK_FIELD(roomAxisY);
  QRK_FIELD(roomAxisZ);
  QRK_FIELD(roomCentre);
  QRK_FIELD(roomCentreNeg);
  QRK_FIELD(stepRotation);
  QRK_FIELD(stepTransform);
  QRK_FIELD(ballView);
  QRK_FIELD(ballScreenX);
  QRK_FIELD(ballScreenY);
  QRK_FIELD(ballScreenRadius);
  QRK_FIELD(pendingRotX);
  QRK_FIELD(pendingRotY);
  QRK_FIELD(pendingRotZ);
  QRK_FIELD(elapsedTime);
  QRK_FIELD(paused);
  QRK_FIELD(mousePresent);
  QRK_FIELD(soundOn);
  QRK_FIELD(hoverArrow);
  QRK_FIELD(activeArrow);
  QRK_FIELD(keyArrow);
  QRK_FIELD(tickCount);
  QRK_FIELD(moverCode);
  QRK_FIELD(figureTick);
  QRK_FIELD(figureFrame);
  QRK_FIELD(figurePose);
  QRK_FIELD(hideBlocksTimer);
  QRK_FIELD(hideBallTimer);
  QRK_FIELD(zoomTimer);
  QRK_FIELD(spinXTimer);
  QRK_FIELD(spinYTimer);
  QRK_FIELD(spinZTimer);
  QRK_FIELD(shrinkTimer);
  QRK_FIELD(growTimer);
  QRK_FIELD(openWallsTimer);
  QRK_FIELD(closedWallsTimer);
  QRK_FIELD(elasticTimer);
  QRK_FIELD(stickyTimer);
  QRK_FIELD(fastTimer);
  QRK_FIELD(slowTimer);
  QRK_FIELD(clockStopTimer);
  QRK_FIELD(pierceTimer);
  QRK_FIELD(reverseTimer);
  QRK_FIELD(revealTimer);
  QRK_FIELD(breakSameGroup);
  QRK_FIELD(breakConnected);
  QRK_FIELD(breakNeighbours);
  QRK_FIELD(ballDrawCell);
  QRK_FIELD(ballInFront);
  QRK_FIELD(visitedCells);
  QRK_FIELD(itemScreenX);
  QRK_FIELD(itemScreenY);
  QRK_FIELD(itemScreenRadius);
#undef QRK_FIELD
  return j.Finish();
}

}  // namespace qrk
