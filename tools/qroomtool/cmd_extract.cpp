// qroomtool extract N [OUT]: room N of rooms.dat written back as a room
// text file that reads into the same record.
#include <string>

#include "app/extract_room.h"
#include "platform/file_in_place.h"
#include "platform/machine.h"
#include "room/number_text.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

constexpr CommandHelp kExtractHelp = {
    "extract",
    "N [OUT]",
    "room N of rooms.dat as a room file",
    "Writes room N of rooms.dat as a room file, with CR LF line ends, that reads back into the "
    "same record: to OUT, put in place only when it is complete, or to standard output.",
    {}};

int ToolExtract(Machine& machine, ToolArgs args) {
  int32_t n = 0;
  if (args.empty() || args.size() > 2 || ParseNumberText(args[0], n) != NumberText::kOk) {
    machine.WriteErrorLine(UsageText(kExtractHelp));
    return 2;
  }
  std::string text, why;
  if (!ExtractRoom(n, text, why)) {
    machine.WriteErrorLine("qroomtool extract: " + why);
    return 1;
  }
  if (args.size() == 1) {
    // Each line keeps its CR, so that standard output carries the same bytes
    // as a file would.
    machine.WriteLines(text);
    return 0;
  }
  // OUT may be the designer's own room file, which a failure half-way must
  // leave as it was.
  const std::string out(args[1]);
  if (why = WriteFileInPlace(out, text); !why.empty()) {
    machine.WriteErrorLine("qroomtool extract: " + out + ": " + why);
    return WriteFailureStatus(out);
  }
  machine.WriteLine("room " + std::to_string(n) + " written to " + out);
  return 0;
}

}  // namespace qrk
