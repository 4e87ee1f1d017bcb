#pragma once
// qroomtool's subcommands; each lives in a file of its own and returns the
// exit status. args holds the arguments after the subcommand's name.
#include <span>
#include <string_view>

namespace qrk {

class Backend;
class Machine;
struct PlaySettings;
struct TestPlayer;

using ToolArgs = std::span<const std::string_view>;

int ToolCheck(Machine& machine, ToolArgs args);
int ToolList(Machine& machine, ToolArgs args);
int ToolExtract(Machine& machine, ToolArgs args);
int ToolInit(Machine& machine, ToolArgs args);
int ToolReplace(Machine& machine, ToolArgs args);
int ToolSprites(Machine& machine, ToolArgs args);
int ToolRender(Machine& machine, ToolArgs args);
int ToolPlay(Machine& machine, ToolArgs args);
int ToolEdit(Machine& machine, ToolArgs args);
int ToolSolve(Machine& machine, ToolArgs args);

// qroomtool play on a device of the caller's (the web page), driven as the
// window is (playtest/frame_driver.h): played live on the device without
// --script; with a script at the speed its frames take or, fast, as fast
// as it runs. It says the line of the run without a window.
int ToolPlayOn(Machine& machine, ToolArgs args, Backend& device, bool fast);

// qroomtool edit's test-play (T): the room as the editor's text reads,
// played on the editor's device as qroomtool play --window plays a room
// file with settings (its room the file edited), its end said on console.
TestPlayer EditorTestPlay(Machine& console, const PlaySettings& settings);

}  // namespace qrk
