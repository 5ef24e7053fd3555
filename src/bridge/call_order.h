// Hands the page's calls on in the order they were sent, although some are ready later than
// others (a large message is decoded on a worker): a call waits until every call sent before it
// has been handed on, so that a sign-out sent after a save cannot take effect before it.
// One thread only (the main thread).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

namespace vz::bridge {

template <class Call>
class CallOrder {
 public:
  using Ticket = std::uint64_t;

  // The place of a call just received.
  Ticket arrive() {
    waiting_.emplace_back();
    return next_++;
  }

  // The call of `ticket` is ready; every ready call whose turn has come is given to `hand_on`, in
  // the order of arrival. A call that arrives and is ready while `hand_on` runs waits its turn
  // behind those already due.
  template <class HandOn>
  void ready(Ticket ticket, Call call, HandOn&& hand_on) {
    if (ticket < first_ || ticket >= next_) return;
    waiting_[ticket - first_] = std::move(call);
    if (handing_on_) return;
    handing_on_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{handing_on_};
    while (!waiting_.empty() && waiting_.front().has_value()) {
      Call due = std::move(*waiting_.front());
      waiting_.pop_front();
      ++first_;
      hand_on(std::move(due));
    }
  }

  // Calls received and not yet handed on.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::deque<std::optional<Call>> waiting_;  // from the ticket `first_` on
  Ticket first_ = 0;
  Ticket next_ = 0;
  bool handing_on_ = false;
};

}  // namespace vz::bridge
