#pragma once
// qroomtool's subcommands; each lives in a file of its own and returns the
// exit status. args holds the arguments after the subcommand's name.
#include <span>
#include <string_view>

namespace qrk {

class Machine;
struct CommandHelp;

using ToolArgs = std::span<const std::string_view>;

// Each command's help (tools/qroomtool/command_help.h), beside its code.
extern const CommandHelp kCheckHelp, kListHelp, kExtractHelp, kInitHelp, kReplaceHelp, kSpritesHelp,
    kRenderHelp, kEditHelp, kSolveHelp, kSetupHelp, kPageHelp;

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
int ToolSetup(Machine& machine, ToolArgs args);
int ToolPage(Machine& machine, ToolArgs args);

}  // namespace qrk
