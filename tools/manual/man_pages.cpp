#include "tools/manual/man_pages.h"

#include <string_view>

#include "tools/manual/roff.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

std::string Heading(std::string_view name, int section, std::string_view title) {
  return ".TH " + RoffText(name) + " " + std::to_string(section) + " \"\" \"qroomkit " +
         std::string(ToolVersion()) + "\" \"" + std::string(title) + "\"\n";
}

// Paragraphs separated by empty lines, each after .PP.
std::string Paragraphs(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t end = text.find("\n\n");
    out += ".PP\n" + RoffText(text.substr(0, end)) + "\n";
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return out;
}

// A tagged paragraph: the tag, then its text indented.
std::string Tagged(const std::string& tag, std::string_view text) {
  return ".TP\n" + tag + "\n" + RoffText(text) + "\n";
}

std::string CommandSection(const CommandHelp& help) {
  std::string out = ".SS \"qroomtool " + RoffText(help.name) + "\"\n";
  // The usage as --help says it, laid out as it stands.
  out += ".nf\n" + RoffText(UsageText(help).substr(std::string_view("Usage: ").size())) + "\n.fi\n";
  out += Paragraphs(help.description);
  for (const OptionHelp& o : help.options) out += Tagged(RoffOption(o.name, o.value), o.text);
  return out;
}

constexpr std::string_view kToolDescription =
    "qroomtool does what a designer of rooms for Quorbix needs beyond qroomkit's three "
    "commands, on the same play-test code, so that a picture, a state or an archive byte never "
    "depends on which program made it: it checks room files, lists, extracts and replaces the "
    "rooms of an archive, plays a room by a script or in its window, edits rooms, searches for "
    "a script that clears a room, and writes a room pack as one web page.\n\n"
    "Like qroomkit, it reads rooms.dat and sprites.csp in the current directory. A command that "
    "needs sprites.csp and finds none there uses the one installed with qroomtool; qroomtool "
    "setup makes a work folder with copies of the installed data.";

}  // namespace

std::span<const KeyHelp> PlayTestKeys() {
  static constexpr KeyHelp kKeys[] = {
      {"1, 2", "push the ball toward -x, +x"},
      {"3, 4", "push toward -y, +y"},
      {"5, 6", "push toward -z, +z"},
      {"arrows, Home, PgDn", "turn the room (also from the number pad)"},
      {"Ins", "half a turn"},
      {"P", "pause; any key or click goes on"},
      {"Esc", "end the play-test (closing the window does the same)"},
      {"Alt+Enter", "full screen and back"},
  };
  return kKeys;
}

std::string QroomtoolManPage() {
  std::string out = Heading("QROOMTOOL", 1, "Quorbix room tool");
  out += ".SH NAME\nqroomtool \\- a room designer's tool for Quorbix\n";
  out += ".SH SYNOPSIS\n";
  out += ".B qroomtool\n.I COMMAND\n.RI [ ARGUMENTS ]\n.br\n";
  out += ".B qroomtool\n.I COMMAND\n.B \\-\\-help\n.br\n";
  out += ".B qroomtool\n.RB [ \\-\\-help | \\-\\-version ]\n";
  out += ".SH DESCRIPTION\n" + Paragraphs(kToolDescription);
  out += ".SH OPTIONS\n";
  out += Tagged("\\fB\\-h\\fR, \\fB\\-\\-help\\fR",
                "after a command: what it takes and does; alone: the list of commands. Nothing "
                "else is done, and the exit status is 0.");
  out += Tagged("\\fB\\-\\-version\\fR", "the version of qroomtool");
  out += Paragraphs(
      "A word that starts with - and is none of the command's options is refused, with exit "
      "status 2; it is never taken for a file name.");
  out += ".SH COMMANDS\n";
  for (const ToolCommand& c : ToolCommands()) out += CommandSection(c.help);
  out += ".SH FILES\n";
  out += Tagged("\\fIrooms.dat\\fR, \\fIsprites.csp\\fR",
                "the room archive and the sprites, in the current directory");
  out += Tagged("\\fIPREFIX/share/qroomkit/\\fR",
                "the installed data: sprites.csp, the built-in rooms.dat, rooms/ with the "
                "built-in rooms and their solutions, and web/, the web page");
  out += ".SH \"EXIT STATUS\"\n";
  out += Paragraphs(
      "0 for success (a room cleared, for play and solve), 1 for a result that is not one (a "
      "room that does not read, a run that did not clear its room), 2 for trouble: a command "
      "line that is wrong, a file that cannot be read or written.");
  out += ".SH \"SEE ALSO\"\n.BR qroomkit (6)\n";
  return out;
}

std::string QroomkitManPage() {
  std::string out = Heading("QROOMKIT", 6, "Quorbix room tool");
  out += ".SH NAME\nqroomkit \\- play-test, compile and delete Quorbix rooms\n";
  out += ".SH SYNOPSIS\n";
  out += ".B qroomkit \\-t\n.I roomfile\n.RB [ \\-me ]\n.RB [ \\-ns ]\n.br\n";
  out += ".B qroomkit \\-a\n.I roomfile\n.br\n";
  out += ".B qroomkit \\-d\n.I room_number\n";
  out += ".SH DESCRIPTION\n";
  out += Paragraphs(
      "qroomkit is the room tool of Quorbix, a game in which a ball floats in a cube-shaped room "
      "of 6 by 6 by 6 cells, is pushed along the room's axes, bounces off walls and blocks, "
      "breaks blocks and takes items; a room is cleared when its last block breaks. Designers "
      "write rooms as text files. qroomkit keeps every rule of the DOS original: its command "
      "line, its messages, its file formats byte for byte, and its exit status, which is always "
      "0.\n\n"
      "It looks for rooms.dat and sprites.csp in the current directory; qroomtool setup DIR "
      "makes a folder that holds both. A room file name without an extension has .txt added.");
  out += ".SH OPTIONS\n";
  out += Tagged(RoffOption("-t", "roomfile"),
                "play-tests the room in the game's 3-D view, in a window.");
  out += Tagged(RoffOption("-me", ""),
                "with -t: several pushes at once; a push key then switches its direction on and "
                "off.");
  out += Tagged(RoffOption("-ns", ""), "with -t: no sound.");
  out += Tagged(RoffOption("-a", "roomfile"),
                "compiles the room into rooms.dat, as the room after the last.");
  out += Tagged(RoffOption("-d", "room_number"),
                "deletes the room from rooms.dat; rooms 1 to 33 are the game's own and are never "
                "deleted.");
  out += ".SH KEYS\n";
  for (const auto& [key, does] : PlayTestKeys()) {
    out += Tagged("\\fB" + RoffText(key) + "\\fR", does);
  }
  out += Paragraphs(
      "With the mouse: drag in the view to turn the room, click a near wall (left button) or a "
      "far wall (right button) to push toward it, hold a panel arrow to keep turning, click a "
      "push box, poke the figure.");
  out += ".SH FILES\n";
  out += Tagged("\\fIrooms.dat\\fR", "the room archive, in the current directory");
  out += Tagged("\\fIsprites.csp\\fR", "the sprites, in the current directory");
  out += ".SH \"SEE ALSO\"\n.BR qroomtool (1)\n";
  return out;
}

}  // namespace qrk
