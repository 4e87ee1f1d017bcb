#pragma once
// qroomtool's subcommands; each lives in a file of its own and returns the
// exit status. args holds the arguments after the subcommand's name.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace qrk {

class Backend;
class Machine;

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

// qroomtool play with its run shown as it goes: show returns the backend to
// play on, which passes every service to the headless one it is given (so
// the run stays what it is) and shows the pages (the web page's canvas).
using ShowPlay = std::function<std::unique_ptr<Backend>(Backend& headless)>;
int ToolPlayShown(Machine& machine, ToolArgs args, const ShowPlay& show);

}  // namespace qrk
