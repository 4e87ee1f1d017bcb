// qroomtool-manual OUTDIR: the man pages qroomtool.1 and qroomkit.6 and the
// bash completions qroomtool and qroomkit, written into OUTDIR for the
// build to install.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos_file.h"
#include "tools/manual/completion.h"
#include "tools/manual/man_pages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: qroomtool-manual OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::pair<const char*, std::string> files[] = {
      {"qroomtool.1", qrk::QroomtoolManPage()},
      {"qroomkit.6", qrk::QroomkitManPage()},
      {"qroomtool", qrk::QroomtoolCompletion()},
      {"qroomkit", qrk::QroomkitCompletion()},
  };
  for (const auto& [name, text] : files) {
    const std::string path = (dir / name).string();
    if (const qrk::IoStatus s = qrk::WriteFileBeside(path, text, false); !s.ok()) {
      std::fprintf(stderr, "qroomtool-manual: %s: %s\n", path.c_str(), s.detail.c_str());
      return 1;
    }
  }
  return 0;
}
