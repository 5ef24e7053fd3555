// Starts the fake media host (tests/fakes/media-host.mjs) on an ephemeral port of 127.0.0.1 for
// a test suite, tells it how to answer, reads what it saw, and stops it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "common/json.h"
#include "net/http_client.h"

extern char** environ;

namespace vz::testing {

class MediaHostProcess {
 public:
  static constexpr const char* kSecret = "TestSecret0123456789abcdefg";
  static constexpr const char* kApiKey = "123456789012345";
  static constexpr const char* kCloud = "veraro-test";

  // Empty on failure, with `error` saying why.
  bool start(std::string& error) {
    char pattern[] = "/tmp/vz-media-host-XXXXXX";
    if (!mkdtemp(pattern)) return (error = "mkdtemp failed", false);
    dir_ = pattern;
    int out[2];
    if (pipe(out) != 0) return (error = "pipe failed", false);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = std::string(VZ_TEST_SOURCE_DIR) + "/tests/fakes/media-host.mjs";
    const std::string dir = dir_.string();
    const char* argv[] = {"node",         script.c_str(), "--port", "0",         "--cert-dir",
                          dir.c_str(),    "--api-secret", kSecret,  "--api-key", kApiKey,
                          "--cloud-name", kCloud,         nullptr};
    const int spawned =
        posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      pid_ = -1;
      return (error = "node could not be started", false);
    }
    // The first line: {"port": …, "ca": …}, within 20 seconds (openssl makes two keys first).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      pollfd p{out[0], POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buffer[512];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const Json ready = Json::parse(line, nullptr, false);
    if (!ready.is_object() || !ready.contains("port")) {
      return (error = "the fake media host did not start: " + line, false);
    }
    port_ = ready["port"].get<int>();
    ca_ = ready["ca"].get<std::string>();
    return true;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
      dir_.clear();
    }
  }

  ~MediaHostProcess() { stop(); }

  std::string host() const { return "localhost:" + std::to_string(port_); }
  const std::string& ca_file() const { return ca_; }

  bool set_mode(const std::string& mode) {
    auto r = control("POST", "/__control/mode", Json{{"mode", mode}}.dump());
    return r && r->status == 200;
  }

  Json uploads() {
    auto r = control("GET", "/__control/uploads", "");
    return r ? Json::parse(r->body, nullptr, false) : Json();
  }

 private:
  Result<HttpResponse> control(const std::string& method, const std::string& path,
                               std::string body) {
    HttpRequest request;
    request.method = method;
    request.url = "https://" + host() + path;
    request.body = std::move(body);
    request.ca_file = ca_;
    request.total_timeout_ms = 5000;
    if (!request.body.empty()) request.headers = {{"Content-Type", "application/json"}};
    return perform_http(std::move(request), nullptr);
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string ca_;
  std::filesystem::path dir_;
};

}  // namespace vz::testing
