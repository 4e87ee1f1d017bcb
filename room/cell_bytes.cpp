#include "room/cell_bytes.h"

namespace qrk {

std::string KindName(int kind) {
  switch (kind) {
    case kPlainKind:
      return "plain block";
    case kHiddenKind:
      return "hidden block";
    case kBlinkingKind:
      return "blinking block";
    case kRoamingKind:
      return "roaming block";
    case kRegrowingKind:
      return "regrowing block";
    case kBreedingKind:
      return "breeding block";
    default:
      return "tough block, " + std::to_string(kind) + " hits";
  }
}

}  // namespace qrk
