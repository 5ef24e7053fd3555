// Keeps the writes and removals of one file in the order they were asked for, although they may
// reach the file in another: a save waits on the keyring for its key, a removal goes at once. Each
// is numbered when it is asked for; one asked for before another that has already reached the
// file is dropped, since that later one replaces whatever it would have written.
#pragma once

#include <cstdint>
#include <mutex>

namespace vz::session {

class RequestOrder {
 public:
  using Ticket = std::uint64_t;

  // The next number, in the order of the calls.
  Ticket ask() {
    std::lock_guard lock(mutex_);
    return ++asked_;
  }

  // Whether the operation numbered `ticket` may still touch the file. When it may, it counts as
  // having reached it, so every operation asked for before it is dropped from then on. The caller
  // holds the file until its operation is done (one worker does them all).
  bool claim(Ticket ticket) {
    std::lock_guard lock(mutex_);
    if (ticket <= reached_) return false;
    reached_ = ticket;
    return true;
  }

 private:
  std::mutex mutex_;
  Ticket asked_ = 0;
  Ticket reached_ = 0;
};

}  // namespace vz::session
