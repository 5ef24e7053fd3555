// A tiny HTTP/1.1 server on 127.0.0.1 for tests: counts connections, records requests and
// answers through a handler. A handler that returns nothing leaves the client hanging until the
// server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vz::testing {

// Serves scripted HTTP replies to a client under test from one background thread. The thread
// accepts a connection, reads one request up to its announced length, records it, and passes it to
// the handler, whose text is sent back as it stands before the socket is closed. Connections are
// handled one after another, so a handler that returns nothing also holds up those behind it. The
// record is shared with the test's thread under a mutex; the stop flag and the connection count
// are atomic.
struct SeenRequest {
  std::string method;
  std::string target;
  std::string head;  // request line and headers
  std::string body;
};

// A socket listening on a free port of 127.0.0.1, with `backlog`; gives it and sets `port`.
inline int listen_on_loopback(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the kernel pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(fd, backlog);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

class LocalHttpServer {
 public:
  using Handler = std::function<std::optional<std::string>(const SeenRequest&)>;

  explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = listen_on_loopback(16, port_);
    // Started last, because serve() uses fd_ at once.
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalHttpServer() {
    // The flag must be set before the join, since every loop in the thread ends on it. The socket
    // is closed only once the thread no longer polls it.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int connections() const { return connections_; }
  std::vector<SeenRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Each line in extra_headers must end with \r\n, because the blank line that ends the head
  // follows directly.
  static std::string reply(int status, const std::string& body,
                           const std::string& extra_headers = "") {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms limit lets the loop notice stop_ even when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      ++connections_;
      handle(client);
      ::close(client);
    }
  }

  void handle(int client) {
    std::string data;
    char buffer[4096];
    std::size_t head_end = std::string::npos;
    std::size_t want = 0;
    while (!stop_) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      // A client that closes or fails before its request is complete is counted as a connection
      // but not recorded.
      if (n <= 0) return;
      data.append(buffer, static_cast<std::size_t>(n));
      if (head_end == std::string::npos) {
        head_end = data.find("\r\n\r\n");
        if (head_end != std::string::npos) {
          const std::string head = data.substr(0, head_end);
          std::string lower = head;
          for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          auto at = lower.find("content-length:");
          // 15 is the length of "content-length:", and stoul skips the space after it. Without the
          // header no body is awaited.
          want = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        }
      }
      // The 4 covers the blank line's \r\n\r\n: a head of 60 bytes with a body of 5 is complete at
      // 69.
      if (head_end != std::string::npos && data.size() >= head_end + 4 + want) break;
    }
    if (head_end == std::string::npos) return;
    SeenRequest request;
    request.head = data.substr(0, head_end);
    request.body = data.substr(head_end + 4);
    const auto space = request.head.find(' ');
    request.method = request.head.substr(0, space);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters give "/a".
    request.target = request.head.substr(space + 1, request.head.find(' ', space + 1) - space - 1);
    {
      // Recorded before the handler runs, so even an unanswered request can be seen. The lock ends
      // first, so a handler may call requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    std::optional<std::string> response = handler_(request);
    if (!response) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    }
    ::send(client, response->data(), response->size(), MSG_NOSIGNAL);
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<SeenRequest> requests_;
  std::thread thread_;
};

}  // namespace vz::testing
