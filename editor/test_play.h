#pragma once
// The room played as it stands, unsaved, in the editor's window: the
// play-test of qroomkit -t and qroomtool play, run on a machine of its own
// over the editor's backend, so that it starts as a fresh play-test does
// (its clock and its ticks counted from its first moment, the room read
// from the text as a saved file would be) and leaves the editor's machine,
// view and window as they were.
#include <string>

namespace qrk {

class Machine;

struct TestPlayOptions {
  bool multiplePushes = false;  // -me
  bool silent = false;          // -ns
};

// False, with why, when the text does not read as a room.
bool TestPlay(Machine& editorMachine, const std::string& text, const TestPlayOptions& options,
              std::string& why);

}  // namespace qrk
