#pragma once
// Headless Chromium for the page's tests: its command line, and the
// browser driven through its DevTools protocol on a pipe
// (--remote-debugging-pipe): a page opened at an address, keys and pointer
// moves sent to it as a user's, scripts evaluated in it, screenshots.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qrk::test {

// Headless Chromium on a fresh profile in dir, the network beyond the
// machine left alone: the program (QRK_CHROMIUM, or chromium on the PATH)
// and its flags.
std::vector<std::string> HeadlessChromium(const std::filesystem::path& dir);

// A page in a browser that ends with the object.
class DevTools {
 public:
  // Opens url in a window of width x height on a fresh profile in dir.
  DevTools(const std::filesystem::path& dir, const std::string& url, int width, int height);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  // The value of a JavaScript expression as text (its String(), once a
  // promise has settled); empty after a failure.
  std::string Evaluate(const std::string& expression);
  // Waits up to seconds for a JavaScript expression to be true.
  bool WaitFor(const std::string& expression, double seconds);

  // A key pressed and let go, by its KeyboardEvent.key (one character, or
  // a name such as "Escape").
  void Key(const std::string& key);
  // The pointer to a point of the page, in CSS pixels.
  void MovePointer(double x, double y);
  // The left button pressed or let go there.
  void Button(double x, double y, bool down);
  // The file input of this id given the file, as if the user chose it.
  bool ChooseFile(const std::string& inputId, const std::filesystem::path& file);
  // A screenshot of the page: the PNG file's bytes.
  std::vector<uint8_t> Screenshot();

 private:
  // Sends a command of the page's session and returns its response.
  std::string Command(const std::string& method, const std::string& params, bool inSession = true);
  std::string Receive();

  pid_t pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  std::string pending_;
  std::string session_;
  int nextId_ = 1;
};

// JSON string of text, quotes included.
std::string JsonString(const std::string& text);
// The bytes of base64 text (up to its padding).
std::vector<uint8_t> FromBase64(std::string_view text);

}  // namespace qrk::test
