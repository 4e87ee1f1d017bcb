// qroomtool page OUT.html ROOMFILE...: a room pack as one web page, to hand
// to a friend: the page of make web with everything it would fetch put
// inside it (the program, sprites.csp, and each room with the solution
// beside it, room.txt's room.solution), so that it plays from a file:
// address with no server. It lists its rooms, plays each live or its
// solution, and takes ?room=N (the N-th room of the pack), solution=1 and
// fast=1 as the served page takes its own. The page's files come from the
// installed web page (or --web DIR: a web build's play directory), so no
// emscripten is needed to make one.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/file_in_place.h"
#include "platform/install_folders.h"
#include "platform/machine.h"
#include "room/game_state.h"
#include "room/room_file_name.h"
#include "session/installed_data.h"
#include "session/room_file_check.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

constexpr OptionHelp kPageOptions[] = {
    {"--web", "DIR",
     "the web page to pack: a folder with index.html, page.js, files.js, page.css, qroomweb.js "
     "and qroomweb.wasm, as make web builds it (default: the one installed with qroomtool)"},
    kVerboseOption,
};

constexpr std::string_view kPageFiles[] = {"index.html",  "page.css",      "page.js",
                                           "qroomweb.js", "qroomweb.wasm", "files.js"};

std::string Base64(const std::vector<uint8_t>& bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = bytes[i] << 16;
    if (n > 1) v |= bytes[i + 1] << 8;
    if (n > 2) v |= bytes[i + 2];
    for (size_t k = 0; k < 4; ++k) text += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

// A JSON string of text that is plain ASCII (a file name, a room's name).
std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32 || u >= 127 || c == '<') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

struct PackRoom {
  std::string file, name;
  std::vector<uint8_t> text, solution;
  bool hasSolution = false;
};

// The page's own text put inside the page: it must not end the element
// that holds it, nor open another.
bool SafeInside(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("</script") == std::string::npos &&
         lower.find("</style") == std::string::npos && lower.find("<!--") == std::string::npos &&
         lower.find("<script") == std::string::npos;
}

// index.html with its style sheet and scripts inside it, and the pack's
// data before the scripts. Empty, with why, when the page is not one this
// can pack.
std::string PackPage(const std::vector<std::string>& files, const std::string& data,
                     std::string& why) {
  std::string page = files[0];
  const auto inline_ = [&](const std::string& tag, const std::string& with) {
    const size_t at = page.find(tag);
    if (at == std::string::npos) {
      why = "index.html has no " + tag;
      return;
    }
    page.replace(at, tag.size(), with);
  };
  inline_("<link rel=\"stylesheet\" href=\"page.css\">", "<style>\n" + files[1] + "</style>");
  inline_("<script src=\"page.js\"></script>", "<script type=\"application/json\" id=\"pack\">" +
                                                   data + "</script>\n<script>\n" + files[2] +
                                                   "</script>");
  inline_("<script src=\"files.js\"></script>", "<script>\n" + files[4] + "</script>");
  inline_("<script src=\"qroomweb.js\"></script>", "<script>\n" + files[3] + "</script>");
  return why.empty() ? page : "";
}

}  // namespace

constexpr CommandHelp kPageHelp = {
    "page", "OUT.html ROOMFILE...", "a room pack as one web page that plays from a file",
    "Writes a single web page that holds the program, sprites.csp and the room files, each with "
    "its solution when one is beside it (room.txt's room.solution): opened from a file, with no "
    "server, it lists its rooms, plays each as the web page of make web does, and plays a "
    "room's solution. The address takes room=N (the N-th room of the pack), solution=1 and "
    "fast=1, as in pack.html?room=2&solution=1&fast=1, and the page shows the outcome, the "
    "final state and the last frame as qroomtool play gives them.\n\n"
    "A room that does not read is refused, with its errors, and nothing is written.",
    kPageOptions};

int ToolPage(Machine& machine, ToolArgs args) {
  std::vector<std::string> words;
  std::string web;
  bool verbose = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--verbose") {
      verbose = true;
    } else if (args[i] == "--web" && i + 1 < args.size()) {
      web = std::string(args[++i]);
    } else if (args[i] == "--web") {
      words.clear();
      break;
    } else {
      words.emplace_back(args[i]);
    }
  }
  if (words.size() < 2) {
    machine.WriteErrorLine(UsageText(kPageHelp));
    return 2;
  }
  auto fail = [&](const std::string& why) {
    machine.WriteErrorLine("qroomtool page: " + why);
    return 1;
  };
  if (web.empty()) {
    const std::filesystem::path data = InstalledDataFolder();
    if (data.empty())
      return fail("no installed web page beside this qroomtool; name one with --web DIR");
    web = (data / "web").string();
  }
  std::vector<std::string> page;
  std::vector<uint8_t> wasm;
  for (const std::string_view name : kPageFiles) {
    const std::string path = (std::filesystem::path(web) / name).string();
    std::vector<uint8_t> bytes;
    if (const IoStatus s = ReadWholeFile(path, bytes); !s.ok()) return fail(path + ": " + s.detail);
    if (name == "qroomweb.wasm") {
      wasm = std::move(bytes);
      continue;
    }
    page.emplace_back(bytes.begin(), bytes.end());
    if (name != "index.html" && !SafeInside(page.back())) {
      return fail(path + " holds what would end its place in the page");
    }
  }

  std::vector<PackRoom> rooms;
  for (size_t i = 1; i < words.size(); ++i) {
    PackRoom room;
    room.file = WithRoomFileExtension(words[i]);
    auto g = std::make_unique<GameState>();
    if (const int status = ReadToolRoomFile(machine, "page", room.file, *g); status != 0) {
      return status;
    }
    room.name = std::string(WithoutTrailingSpaces(g->roomName.View()));
    if (const IoStatus s = ReadWholeFile(room.file, room.text); !s.ok()) {
      return fail(room.file + ": " + s.detail);
    }
    const std::string solution = SolutionFileName(room.file);
    room.hasSolution = ReadWholeFile(solution, room.solution).ok();
    if (verbose) {
      machine.WriteErrorLine("qroomtool page: " + room.file +
                             (room.hasSolution ? ", with " + solution : ", with no solution"));
    }
    rooms.push_back(std::move(room));
  }
  const std::string sprites = SpriteArchiveFor(machine, "page", verbose);
  std::vector<uint8_t> spriteBytes;
  if (const IoStatus s = ReadWholeFile(sprites, spriteBytes); !s.ok()) {
    return fail(sprites + ": " + s.detail);
  }

  std::string data = "{\"program\":\"" + Base64(wasm) + "\",\"sprites\":\"" + Base64(spriteBytes) +
                     "\",\"rooms\":[";
  for (size_t i = 0; i < rooms.size(); ++i) {
    const PackRoom& r = rooms[i];
    data += std::string(i ? "," : "") +
            "{\"file\":" + JsonText(std::filesystem::path(r.file).filename().string()) +
            ",\"name\":" + JsonText(r.name) + ",\"text\":\"" + Base64(r.text) + "\"";
    if (r.hasSolution) data += ",\"solution\":\"" + Base64(r.solution) + "\"";
    data += "}";
  }
  data += "]}";
  std::string why;
  const std::string html = PackPage(page, data, why);
  if (html.empty()) return fail(web + "/" + why);
  const std::string out = words[0];
  if (why = WriteFileInPlace(out, html); !why.empty()) {
    machine.WriteErrorLine("qroomtool page: " + out + ": " + why);
    return WriteFailureStatus(out);
  }
  int solved = 0;
  for (const PackRoom& r : rooms) solved += r.hasSolution ? 1 : 0;
  machine.WriteLine(out + ": " + std::to_string(rooms.size()) +
                    (rooms.size() == 1 ? " room, " : " rooms, ") + std::to_string(solved) +
                    " with a solution");
  return 0;
}

}  // namespace qrk
