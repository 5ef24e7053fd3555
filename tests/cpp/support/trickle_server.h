// An HTTP/1.1 server on 127.0.0.1 that serves every connection at once, each on a thread of its
// own, for tests of transfers that wait on a slow peer:
//   /small   a short body at once;
//   /slow    a body announced as a megabyte, sent 2 bytes every 100 ms until the server stops or
//            the client goes (counted in client_gone());
//   /silent  the head of a 10-byte body, then nothing until the server stops.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"

namespace vz::testing {

class TrickleServer {
 public:
  TrickleServer() {
    fd_ = listen_on_loopback(64, port_);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~TrickleServer() {
    stop_ = true;
    acceptor_.join();
    // The connections' threads take the lock to record their requests, so they are joined
    // without it; no thread is added once the acceptor has ended.
    std::vector<std::thread> clients;
    {
      std::lock_guard lock(mutex_);
      clients.swap(clients_);
    }
    for (std::thread& t : clients) t.join();
    ::close(fd_);
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Requests received for `path` so far.
  int requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& seen : seen_) n += seen == path ? 1 : 0;
    return n;
  }
  // /slow connections the client has closed while they were trickling.
  int client_gone() const { return gone_; }
  // /slow connections trickling now.
  int trickling() const { return trickling_; }
  // Connections accepted so far, whether or not they sent a request.
  int connections() const { return connections_; }

  // Waits until `condition` holds, at most `limit`; whether it does.
  static bool wait_for(const std::function<bool()>& condition,
                       std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard lock(mutex_);
      clients_.emplace_back([this, client] {
        serve(client);
        ::close(client);
      });
    }
  }

  bool send_all(int client, const std::string& text) {
    return ::send(client, text.data(), text.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(text.size());
  }

  void serve(int client) {
    ++connections_;
    std::string head;
    char buffer[4096];
    while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    if (head.find("\r\n\r\n") == std::string::npos) return;
    const auto space = head.find(' ');
    const std::string path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(path);
    }
    if (path == "/small") {
      send_all(client, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    } else if (path == "/slow") {
      if (!send_all(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")) return;
      ++trickling_;
      while (!stop_) {
        // A peer that has gone shows as a readable end of stream or a failed send.
        pollfd p{client, POLLIN, 0};
        const bool closed = ::poll(&p, 1, 0) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0;
        if (closed || !send_all(client, "..")) {
          ++gone_;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      --trickling_;
    } else if (path == "/silent") {
      send_all(client, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
      send_all(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> gone_{0};
  std::atomic<int> trickling_{0};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> seen_;
  std::vector<std::thread> clients_;
  std::thread acceptor_;
};

}  // namespace vz::testing
