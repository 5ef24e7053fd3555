// Builds command calls for tests and records their one answer.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "commands/command_call.h"
#include "fake_app_handle.h"

namespace vz::testing {

struct Answer {
  bool ok = false;
  std::string text;  // compact JSON on success, the error text otherwise
};

class CallRecorder {
 public:
  CallRecorder() : state_(std::make_shared<State>()) {}

  CommandCall call(std::string name, std::optional<Json> args,
                   AppHandlePtr app = std::make_shared<FakeAppHandle>()) {
    CommandCall c;
    c.name = std::move(name);
    c.args = std::move(args);
    c.app = std::move(app);
    c.reply = ReplyChannel([state = state_](bool ok, std::string text) {
      std::lock_guard lock(state->mutex);
      state->answers += 1;
      state->answer = Answer{ok, std::move(text)};
      state->cv.notify_all();
    });
    return c;
  }

  // The answer, waiting up to `seconds` for one given from another thread.
  // The limit only ends a hang: a command under the sanitizers on a machine whose processors are
  // all busy may take tens of seconds to answer.
  std::optional<Answer> wait(int seconds = 120) {
    std::unique_lock lock(state_->mutex);
    state_->cv.wait_for(lock, std::chrono::seconds(seconds),
                        [&] { return state_->answer.has_value(); });
    return state_->answer;
  }
  int answers() const {
    std::lock_guard lock(state_->mutex);
    return state_->answers;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<Answer> answer;
    int answers = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace vz::testing
