#include "tools/manual/completion.h"

#include <string_view>

#include "platform/headless/play_script.h"
#include "playtest/play_loop.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

// The names of the keys that turn the room, as scripts and --turn write
// them.
std::string TurnKeyNames() {
  std::string names;
  for (int scan = 1; scan < 256; ++scan) {
    const BiosKey key{0, static_cast<ScanCode>(scan)};
    if (!TurnsTheRoom(key.scan)) continue;
    const std::string name = KeyName(key);
    if (!name.empty()) names += (names.empty() ? "" : " ") + name;
  }
  return names;
}

// What completes a word that stands for this: a room file, a file, a
// folder, a turn key, or nothing that can be guessed.
std::string_view KindOf(std::string_view word) {
  if (word.starts_with('[')) word.remove_prefix(1);
  if (word == "ROOMFILE" || word == "ROOMFILE..." || word == "ROOMFILE]") return "room";
  if (word.starts_with("DIR")) return "dir";
  if (word == "KEYS") return "keys";
  if (word.starts_with("FILE") || word.starts_with("OUT")) return "file";
  return "none";
}

// The words of a command's arguments, each as the kind that completes it;
// a repeated one last, marked with a '+'.
std::string ArgumentKinds(std::string_view arguments) {
  std::string kinds;
  while (!arguments.empty()) {
    const std::string_view word = arguments.substr(0, arguments.find(' '));
    arguments.remove_prefix(std::min(arguments.size(), word.size() + 1));
    kinds +=
        (kinds.empty() ? "" : " ") + std::string(KindOf(word)) + (word.ends_with("...") ? "+" : "");
  }
  return kinds;
}

constexpr std::string_view kFunctions =
    R"(# What completes a word of a kind: room files (and folders to find them
# in), any file, folders, turn keys.
_qroomtool_complete_kind() {
  case $1 in
    room) _filedir '@(txt|TXT)' ;;
    file) _filedir ;;
    dir) _filedir -d ;;
    keys) COMPREPLY=($(compgen -W "$_qroomtool_turn_keys" -- "$cur")) ;;
  esac
}

_qroomtool() {
  local cur prev words cword
  _init_completion || return
  if ((cword == 1)); then
    COMPREPLY=($(compgen -W "$_qroomtool_commands --help -h --version" -- "$cur"))
    return
  fi
  local command=${words[1]//[^a-z]/}
  local options_var=_qroomtool_options_$command values_var=_qroomtool_values_$command
  local arguments_var=_qroomtool_arguments_$command
  [[ -v $options_var ]] || return
  local option kind
  # After an option that takes a value: what completes the value.
  for option in ${!values_var}; do
    if [[ $prev == "${option%%=*}" ]]; then
      _qroomtool_complete_kind "${option#*=}"
      return
    fi
  done
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "${!options_var} --help -h" -- "$cur"))
    return
  fi
  # Which argument this word is: the words before it that are neither
  # options nor their values.
  local i n=0 skip=
  for ((i = 2; i < cword; i++)); do
    if [[ -n $skip ]]; then
      skip=
    elif [[ ${words[i]} == -* ]]; then
      for option in ${!values_var}; do
        [[ ${words[i]} == "${option%%=*}" ]] && skip=1
      done
    else
      ((n++))
    fi
  done
  local kinds=(${!arguments_var})
  ((${#kinds[@]})) || return
  if ((n >= ${#kinds[@]})); then
    kind=${kinds[-1]}
    [[ $kind == *+ ]] || return
  else
    kind=${kinds[n]}
  fi
  _qroomtool_complete_kind "${kind%+}"
}
complete -F _qroomtool qroomtool
)";

}  // namespace

std::string QroomtoolCompletion() {
  std::string out =
      "# bash completion for qroomtool, made by the build from the table of its commands and "
      "options\n";
  std::string commands;
  std::string tables;
  for (const ToolCommand& c : ToolCommands()) {
    const std::string name(c.help.name);
    commands += (commands.empty() ? "" : " ") + name;
    std::string options, values;
    for (const OptionHelp& o : c.help.options) {
      options += (options.empty() ? "" : " ") + std::string(o.name);
      if (!o.value.empty()) {
        values +=
            (values.empty() ? "" : " ") + std::string(o.name) + "=" + std::string(KindOf(o.value));
      }
    }
    tables += "_qroomtool_options_" + name + "='" + options + "'\n";
    tables += "_qroomtool_values_" + name + "='" + values + "'\n";
    tables += "_qroomtool_arguments_" + name + "='" + ArgumentKinds(c.help.arguments) + "'\n";
  }
  out += "_qroomtool_commands='" + commands + "'\n";
  out += "_qroomtool_turn_keys='" + TurnKeyNames() + "'\n";
  out += tables + "\n" + std::string(kFunctions);
  return out;
}

std::string QroomkitCompletion() {
  return R"(# bash completion for qroomkit: -t, -a and -d, the room file after -t and
# -a, and -me and -ns after -t's room file.
_qroomkit() {
  local cur prev words cword
  _init_completion || return
  case $cword in
    1) COMPREPLY=($(compgen -W "-t -a -d" -- "$cur")) ;;
    2) [[ $prev == -[ta] ]] && _filedir '@(txt|TXT)' ;;
    *) [[ ${words[1]} == -t ]] && COMPREPLY=($(compgen -W "-me -ns" -- "$cur")) ;;
  esac
}
complete -F _qroomkit qroomkit
)";
}

}  // namespace qrk
