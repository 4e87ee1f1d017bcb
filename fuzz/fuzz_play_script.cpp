// The play-test script parser on any bytes, as text and as a file: no
// crash, the file reads as its text does, and a script it accepts is in
// frame order with every field in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/memory_file.h"
#include "platform/headless/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qrk::PlayScript s =
      qrk::ParsePlayScript(std::string_view(reinterpret_cast<const char*>(data), size));
  static qrk::fuzz::MemoryFile file("script");
  qrk::PlayScript read;
  if (!file.Fill(data, size) || !qrk::ReadPlayScriptFile(file.Path(), read).ok() ||
      read.events != s.events || read.options.size() != s.options.size() ||
      read.errorLine != s.errorLine || read.error != s.error) {
    std::abort();
  }
  if (!s.ok()) {
    if (s.error.empty() || !s.events.empty()) std::abort();
    return 0;
  }
  int64_t frame = 1;
  for (const qrk::ScriptEvent& e : s.events) {
    if (e.frame < frame || e.line < 1) std::abort();
    frame = e.frame;
    const qrk::InputEvent& i = e.input;
    if (e.kind == qrk::ScriptEventKind::kInput && i.kind == qrk::InputKind::kMouse &&
        (i.x < 0 || i.x > 319 || i.y < 0 || i.y > 199))
      std::abort();
    // What a script says reads back from its line.
    const std::string line = qrk::ScriptLine(e);
    if (!line.empty()) {
      qrk::PlayScript again = qrk::ParsePlayScript(line);
      if (!again.ok() || again.events.size() != 1) std::abort();
      again.events[0].line = e.line;
      if (!(again.events[0] == e)) std::abort();
    }
    if (e.kind == qrk::ScriptEventKind::kShot && e.file.empty()) std::abort();
  }
  return 0;
}
