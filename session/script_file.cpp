#include "session/script_file.h"

#include "platform/machine.h"

namespace qrk {

bool ReadToolScript(Machine& machine, std::string_view command, const std::string& file,
                    PlayScript& script) {
  if (const IoStatus read = ReadPlayScriptFile(file, script); !read.ok()) {
    machine.WriteErrorLine("qroomtool " + std::string(command) + ": cannot read the script " +
                           file + ": " + read.detail);
    return false;
  }
  if (!script.ok()) {
    machine.WriteErrorLine(file + ":" + std::to_string(script.errorLine) + ": " + script.error);
    return false;
  }
  return true;
}

bool ReadToolScript(Machine& machine, std::string_view command, const std::string& file,
                    std::vector<ScriptEvent>& events) {
  PlayScript script;
  if (!ReadToolScript(machine, command, file, script)) return false;
  if (!script.options.empty()) {
    machine.WriteErrorLine(file + ":" + std::to_string(script.options[0].line) +
                           ": options are for the scripts of qroomtool play");
    return false;
  }
  events = std::move(script.events);
  return true;
}

}  // namespace qrk
