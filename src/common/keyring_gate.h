// The keyring's calls run one after another. While the keyring does not answer, each would wait
// out the whole D-Bus time-out behind the one in front of it; the gate fails such a call at once
// instead: a call queued before the last call that got no answer ended fails with that call's
// cause. A call queued later tries the keyring again, so an answering keyring is used at once.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace vz {

class KeyringGate {
 public:
  using Clock = std::chrono::steady_clock;

  // The cause to fail with at once, for a call queued at `queued_at`; nothing when the call
  // should go to the keyring.
  std::optional<std::string> refusal(Clock::time_point queued_at) const {
    std::lock_guard lock(mutex_);
    if (stall_ && queued_at < stall_->ended) return stall_->cause;
    return std::nullopt;
  }

  // A call that went to the keyring ended at `ended`: unanswered with `cause`, or answered
  // (whatever it answered) when `cause` is empty.
  void record(Clock::time_point ended, std::optional<std::string> unanswered_cause) {
    std::lock_guard lock(mutex_);
    if (unanswered_cause) {
      stall_ = Stall{ended, std::move(*unanswered_cause)};
    } else {
      stall_.reset();
    }
  }

 private:
  struct Stall {
    Clock::time_point ended;
    std::string cause;
  };
  mutable std::mutex mutex_;
  std::optional<Stall> stall_;
};

}  // namespace vz
