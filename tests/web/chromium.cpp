/*
 * Drives a headless Chromium over its DevTools protocol, with JSON messages ended by a zero byte
 * on a pair of pipes. The constructor starts the browser, finds its page and attaches a session,
 * which the later commands name. Everything else goes through Command, which sends one message and
 * reads until its answer comes; Receive cuts the incoming bytes into messages. Replies are
 * searched as text rather than parsed, which suffices for the few fields needed. The destructor
 * asks the browser to close and kills it if it does not.
 */
#include "tests/web/chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace qrk::test {

namespace {

// The text of a JSON string starting at text[at] (after its opening quote).
std::string JsonText(const std::string& text, size_t at) {
  std::string out;
  for (size_t i = at; i < text.size() && text[i] != '"'; ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'u':
        // Only the page's own texts come back here, in ASCII or Latin-1.
        out += static_cast<char>(std::strtol(text.substr(i + 1, 4).c_str(), nullptr, 16));
        i += 4;
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The first string field of this name in a JSON text; empty when none.
std::string StringField(const std::string& json, const std::string& name, size_t from = 0) {
  // The key takes in the opening quote of the value, so a field holding a number or an object is
  // not matched, nor is one with a space after the colon.
  const std::string key = "\"" + name + "\":\"";
  const size_t at = json.find(key, from);
  return at == std::string::npos ? "" : JsonText(json, at + key.size());
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::vector<uint8_t> FromBase64(std::string_view text) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t digit = kDigits.find(c);
    // The padding sign is no digit, so it ends the text, as does any other foreign character.
    if (digit == std::string_view::npos) break;
    bits = bits << 6 | static_cast<uint32_t>(digit);
    // Each digit adds 6 bits, and a byte leaves as soon as 8 are there. For "TQ==": 19 and 16 make
    // 1232 with 12 bits; shifted right by 4 that is 77, the letter M, and the 4 bits left over are
    // dropped. Older bits still in the word are cut off by the cast.
    if ((count += 6) >= 8) bytes.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
  }
  return bytes;
}

// The profile lies in the given directory, so a run neither sees nor changes the user's own.
// QRK_CHROMIUM names another browser to run.
std::vector<std::string> HeadlessChromium(const std::filesystem::path& dir) {
  const char* chromium = std::getenv("QRK_CHROMIUM");
  std::vector<std::string> args = {chromium ? chromium : "chromium",
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--no-first-run",
                                   "--user-data-dir=" + (dir / "profile").string()};
  // Chromium's sandbox cannot start as root; nobody else needs it off.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  return args;
}

DevTools::DevTools(const std::filesystem::path& dir, const std::string& url, int width,
                   int height) {
  int toBrowser[2], fromBrowser[2];
  // Close-on-exec keeps these descriptors out of the browser: a copy of its own input's write end
  // there would hide that the test had closed it.
  if (pipe2(toBrowser, O_CLOEXEC) != 0 || pipe2(fromBrowser, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipes for the browser");
  }
  std::vector<std::string> args = HeadlessChromium(dir);
  args.insert(args.end(), {"--remote-debugging-pipe", "--window-size=" + std::to_string(width) +
                                                          "," + std::to_string(height)});
  args.push_back(url);
  const std::string log = (dir / "browser.log").string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The protocol's pipes are the browser's descriptors 3 (in) and 4 (out).
    const int in = dup(toBrowser[0]), out = dup(fromBrowser[1]);
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || logFd < 0 || dup2(in, 3) < 0 || dup2(out, 4) < 0) _exit(126);
    dup2(logFd, 1);
    dup2(logFd, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // With the browser's ends closed here, reading gives end of file once the browser is gone,
  // instead of waiting.
  close(toBrowser[0]);
  close(fromBrowser[1]);
  toBrowser_ = toBrowser[1];
  fromBrowser_ = fromBrowser[0];

  // The page's target, once the browser has made it, and a session on it.
  std::string target;
  // The browser answers before its page exists, so it is asked up to 100 times, with 50 ms
  // between.
  for (int attempt = 0; attempt < 100 && target.empty(); ++attempt) {
    const std::string targets = Command("Target.getTargets", "{}", false);
    const size_t page = targets.find("\"type\":\"page\"");
    if (page != std::string::npos) {
      // Goes back from the type to the brace that opens the same target's object, so the id is the
      // page's own and not that of a target listed before it.
      target = StringField(targets, "targetId", targets.rfind("{", page));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // With flatten, later messages carry the session id beside their method instead of being wrapped
  // in another message. These first commands go to the browser itself, as there is no session yet.
  // If no page was found, this yields no session and the constructor throws.
  session_ =
      StringField(Command("Target.attachToTarget",
                          "{\"targetId\":" + JsonString(target) + ",\"flatten\":true}", false),
                  "sessionId");
  if (session_.empty()) throw std::runtime_error("no session on the page");
  // Keys go to the page as to a focused window, whose inside is the size
  // asked for.
  Command("Emulation.setFocusEmulationEnabled", "{\"enabled\":true}");
  Command("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(width) +
                                                    ",\"height\":" + std::to_string(height) +
                                                    ",\"deviceScaleFactor\":1,\"mobile\":false}");
}

DevTools::~DevTools() {
  if (toBrowser_ >= 0) {
    const std::string close = "{\"id\":0,\"method\":\"Browser.close\"}";
    (void)!write(toBrowser_, close.c_str(), close.size() + 1);
  }
  // Gives the browser about 5 seconds to end by itself. It is reaped either here or after the
  // kill, so no zombie stays behind.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(toBrowser_);
  close(fromBrowser_);
}

std::string DevTools::Command(const std::string& method, const std::string& params,
                              bool inSession) {
  const int id = nextId_++;
  std::string message =
      "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
  if (inSession) message += ",\"sessionId\":" + JsonString(session_);
  message += "}";
  // The string's closing zero is sent too, as it ends the message.
  if (write(toBrowser_, message.c_str(), message.size() + 1) !=
      static_cast<ssize_t>(message.size() + 1)) {
    return {};
  }
  // Events come between the responses; a response begins with its id.
  const std::string start = "{\"id\":" + std::to_string(id) + ",";
  for (;;) {
    const std::string reply = Receive();
    // An empty reply means silence, an error or a closed pipe. Events and other answers read on
    // the way are dropped.
    if (reply.empty() || reply.starts_with(start)) return reply;
  }
}

// One read may bring part of a message or several, so pending_ keeps what is left over for the
// next call.
std::string DevTools::Receive() {
  for (;;) {
    const size_t end = pending_.find('\0');
    if (end != std::string::npos) {
      std::string message = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return message;
    }
    pollfd readable{fromBrowser_, POLLIN, 0};
    // The 30 seconds count from the last bytes received, not from the start of the call.
    if (poll(&readable, 1, 30000) <= 0) return {};
    char buffer[65536];
    const ssize_t n = read(fromBrowser_, buffer, sizeof buffer);
    if (n <= 0) return {};
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

// Promise.resolve lets plain values and promises be treated alike, and String makes the result a
// text, the only kind StringField finds: 6 * 7 comes back as "42". The text is put in as an
// argument, so it must be an expression, not statements.
std::string DevTools::Evaluate(const std::string& expression) {
  const std::string reply =
      Command("Runtime.evaluate",
              "{\"expression\":" + JsonString("Promise.resolve(" + expression + ").then(String)") +
                  ",\"returnByValue\":true,\"awaitPromise\":true}");
  return StringField(reply, "value");
}

// Asks again every 50 ms or so. The deadline is checked only between questions, so a slow answer
// can carry the wait beyond it; with zero seconds nothing is asked.
bool DevTools::WaitFor(const std::string& expression, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (Evaluate(expression) == "true") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void DevTools::Key(const std::string& key) {
  const std::string name = JsonString(key);
  // A single character is sent with its text, so that it is typed as well as pressed. A longer
  // name such as Escape is a key without text, and only Escape gets a key code.
  if (key.size() == 1) {
    Command("Input.dispatchKeyEvent",
            "{\"type\":\"keyDown\",\"key\":" + name + ",\"text\":" + name + "}");
  } else {
    const int code = key == "Escape" ? 27 : 0;
    Command("Input.dispatchKeyEvent", "{\"type\":\"rawKeyDown\",\"key\":" + name +
                                          ",\"windowsVirtualKeyCode\":" + std::to_string(code) +
                                          "}");
  }
  Command("Input.dispatchKeyEvent", "{\"type\":\"keyUp\",\"key\":" + name + "}");
}

void DevTools::MovePointer(double x, double y) {
  Command("Input.dispatchMouseEvent", "{\"type\":\"mouseMoved\",\"x\":" + std::to_string(x) +
                                          ",\"y\":" + std::to_string(y) + "}");
}

// One half of a click: a full one takes a call with down true and another with false.
void DevTools::Button(double x, double y, bool down) {
  Command("Input.dispatchMouseEvent",
          std::string("{\"type\":\"") + (down ? "mousePressed" : "mouseReleased") +
              "\",\"button\":\"left\",\"clickCount\":1,\"x\":" + std::to_string(x) +
              ",\"y\":" + std::to_string(y) + "}");
}

// Sets the files of the input element directly, without a file dialog. Each step needs the node id
// from the one before: the document's root, then the element with this id.
bool DevTools::ChooseFile(const std::string& inputId, const std::filesystem::path& file) {
  const std::string document = Command("DOM.getDocument", "{}");
  const size_t root = document.find("\"nodeId\":");
  if (root == std::string::npos) return false;
  // 9 is the length of the searched text "nodeId": with its quotes and colon; atoi stops at the
  // first character after the number.
  const std::string rootId = std::to_string(std::atoi(document.c_str() + root + 9));
  const std::string found =
      Command("DOM.querySelector",
              "{\"nodeId\":" + rootId + ",\"selector\":" + JsonString("#" + inputId) + "}");
  const size_t node = found.find("\"nodeId\":");
  if (node == std::string::npos) return false;
  const std::string reply = Command("DOM.setFileInputFiles",
                                    "{\"files\":[" + JsonString(file.string()) + "],\"nodeId\":" +
                                        std::to_string(std::atoi(found.c_str() + node + 9)) + "}");
  return reply.find("\"error\"") == std::string::npos;
}

// The picture comes as Base64 in the reply; without a data field the result is empty.
std::vector<uint8_t> DevTools::Screenshot() {
  return FromBase64(StringField(Command("Page.captureScreenshot", "{\"format\":\"png\"}"), "data"));
}

}  // namespace qrk::test
