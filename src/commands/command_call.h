// What a command call carries from the bridge to dispatch_command: the name, the arguments, the
// application handle and a reply channel that answers exactly once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/json.h"
#include "common/result.h"

namespace vz {

// The framework's view of the running application, handed to every command that takes `app`.
// Every member is safe to call from any thread.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Sends an event with a JSON payload to every web view of the application.
  virtual void emit(const std::string& event, const Json& payload) const = 0;
  // The path resolver: the application data folder and the user's known folders.
  virtual Result<std::filesystem::path> app_data_dir() const = 0;
  virtual Result<std::filesystem::path> download_dir() const = 0;
  virtual Result<std::filesystem::path> document_dir() const = 0;
};

using AppHandlePtr = std::shared_ptr<const AppHandle>;

// Answers one call exactly once: with a compact JSON value, or with an error text. Later answers
// are ignored. Callable from any thread; the framework moves the answer onto the main loop.
class ReplyChannel {
 public:
  using Sink = std::function<void(bool ok, std::string text)>;

  ReplyChannel() = default;
  explicit ReplyChannel(Sink sink) : sink_(std::move(sink)) {}

  void resolve(const Json& value) { send(true, to_compact_json(value)); }
  void resolve_null() { send(true, "null"); }
  void reject(std::string error_text) { send(false, std::move(error_text)); }
  bool answered() const { return !sink_; }

 private:
  void send(bool ok, std::string text) {
    if (!sink_) return;
    Sink sink = std::move(sink_);
    sink_ = nullptr;
    sink(ok, std::move(text));
  }
  Sink sink_;
};

struct CommandCall {
  std::string name;
  // The named arguments; empty when the call carried raw bytes instead of JSON.
  std::optional<Json> args;
  AppHandlePtr app;
  ReplyChannel reply;
  // Whether the page that made the call still waits for its answer (false once it has been
  // reloaded or closed); empty: always. Callable from any thread.
  std::function<bool()> page_waits;
};

}  // namespace vz
