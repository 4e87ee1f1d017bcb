#include "tests/web/static_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace qrk::test {

namespace {

std::string ContentType(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript";
  if (ext == ".css") return "text/css";
  // Browsers compile WebAssembly from a streamed response only under this type.
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".txt" || ext == ".solution") return "text/plain";
  return "application/octet-stream";
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has gone
// into an error return, where SIGPIPE would end the process.
void SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a request target, percent-decoded; empty when malformed.
std::string DecodedPath(std::string_view target) {
  // Cut before decoding, so that an encoded %3F stays part of the path.
  target = target.substr(0, target.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] != '%') {
      path += target[i];
      continue;
    }
    if (i + 2 >= target.size() || HexValue(target[i + 1]) < 0 || HexValue(target[i + 2]) < 0) {
      return {};
    }
    // "%20" gives 2 * 16 + 0 = 32, a space.
    path += static_cast<char>(HexValue(target[i + 1]) * 16 + HexValue(target[i + 2]));
    i += 2;
  }
  return path;
}

}  // namespace

StaticServer::StaticServer(std::filesystem::path root, std::vector<Mount> mounts)
    : root_(std::move(root)), mounts_(std::move(mounts)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port was left 0, so bind picks a free one and getsockname reads it back.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 64) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when the constructor throws.
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

StaticServer::~StaticServer() {
  stop_ = true;
  // Joined before the listener closes, as the loop still polls that descriptor.
  thread_.join();
  close(listener_);
}

std::string StaticServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void StaticServer::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The timeout bounds how long an idle loop takes to notice stop_.
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void StaticServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd readable{connection, POLLIN, 0};
    if (poll(&readable, 1, 5000) <= 0) return;
    const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t methodEnd = request.find(' ');
  const size_t targetEnd = request.find(' ', methodEnd + 1);
  const std::string method = request.substr(0, methodEnd);
  const std::string target = methodEnd == std::string::npos || targetEnd == std::string::npos
                                 ? std::string()
                                 : request.substr(methodEnd + 1, targetEnd - methodEnd - 1);
  const std::filesystem::path file = FileOf(target);
  if (const std::filesystem::path redirect =
          FileOf(target.substr(0, target.find('?')) + ".redirect");
      !redirect.empty()) {
    std::ifstream in(redirect);
    std::string location;
    std::getline(in, location);
    SendAll(connection, "HTTP/1.1 302 Found\r\nLocation: " + location +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  if ((method != "GET" && method != "HEAD") || file.empty()) {
    SendAll(connection, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + ContentType(file) +
                          "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nCache-Control: no-store\r\nAccess-Control-Allow-Origin: *"
                          "\r\nConnection: close\r\n\r\n");
  if (method == "GET") SendAll(connection, body);
}

std::filesystem::path StaticServer::FileOf(const std::string& target) const {
  const std::string path = DecodedPath(target);
  if (path.empty() || path[0] != '/') return {};
  std::filesystem::path folder = root_;
  std::string_view rest = std::string_view(path).substr(1);
  for (const Mount& m : mounts_) {
    // The slash keeps a mount "test" from matching "testing/a".
    if (rest.starts_with(m.first + "/")) {
      folder = m.second;
      rest.remove_prefix(m.first.size() + 1);
      break;
    }
  }
  if (rest.empty()) rest = "index.html";
  std::filesystem::path file = folder;
  for (const auto& part : std::filesystem::path(rest)) {
    if (part == ".." || part == ".") return {};
    file /= part;
  }
  std::error_code error;
  // With an error code a failed lookup counts as no file; an exception leaving the thread would
  // end the process.
  return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path();
}

}  // namespace qrk::test
