// The HTTP plugin's transfers, each known by the name the page gave it so that the page can end
// it when it no longer wants the answer. Each scope has slots of its own: at most so many of its
// transfers run at once and the others wait their turn, in order, so that the attendance-terminal
// server's requests never take the backend's slots, nor the backend's theirs. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/http_client.h"

namespace vz {

enum class TransferScope { general, terminal };

struct TransferSlots {
  std::size_t general = 0;
  std::size_t terminal = 0;
};

// The page's traffic to the backend (a console's loads, notifications, uploads of a form) and
// the terminal server's lists of one synchronisation with the department and area lists beside
// it, each with room to spare.
inline constexpr TransferSlots kPageTransferSlots{32, 8};

// Requests of one scope that may wait for a slot; one past them is refused at once, so that a
// page that asks without end cannot hold the host's memory without end.
inline constexpr std::size_t kPageTransferQueue = 256;

// The refusal of a request past the waiting ones, which the page sees as a network failure.
inline constexpr std::string_view kTransferQueueFull =
    "too many requests are waiting for a connection: the request was refused";

// The refusal of a request whose name is that of one under way.
inline constexpr std::string_view kTransferNameTaken = "a request of that id is under way";

class PageTransfers : public std::enable_shared_from_this<PageTransfers> {
 public:
  static std::shared_ptr<PageTransfers> create(TransferSlots slots,
                                               std::size_t queue = kPageTransferQueue);

  // Starts `request` on `scope`, or queues it until one of the scope's slots is free; with
  // `queue` requests of the scope waiting already, refuses it with kTransferQueueFull. `done`
  // runs exactly once, on the transfer thread or the calling one, with the response or the
  // error (kTransferCancelled once cancelled). An empty `name` cannot be cancelled.
  void start(std::string name, TransferScope scope, HttpRequest request,
             std::shared_ptr<const AllowList> allow, HttpDone done);

  // Ends the transfer of that name at once, whether it runs or waits; false when there is none.
  bool cancel(std::string_view name);

  // Ends every transfer at once, named or not, running or waiting, each answered as cancelled:
  // the page that asked for them is gone, and the next one's requests find every slot free.
  void cancel_all();

  // Transfers of `scope` that run, and that wait for a slot.
  std::size_t running(TransferScope scope) const;
  std::size_t waiting(TransferScope scope) const;

 private:
  PageTransfers(TransferSlots slots, std::size_t queue) : slots_(slots), queue_(queue) {}

  struct Entry {
    std::string name;
    TransferScope scope = TransferScope::general;
    // Set once it runs.
    TransferId transfer = 0;
    // Held while it waits for a slot.
    HttpRequest request;
    std::shared_ptr<const AllowList> allow;
    HttpDone done;
    // Its request body was large: the allocator's memory is worth handing back once it ends.
    bool large = false;
  };
  struct Lane {
    std::size_t slots = 0;
    std::size_t running = 0;
    std::deque<std::uint64_t> waiting;
    // Requests have waited since the lane was last idle: until it is, each end hands memory
    // back once none waits.
    bool queued = false;
  };

  Lane& lane(TransferScope scope) {
    return scope == TransferScope::terminal ? terminal_ : general_;
  }
  const Lane& lane(TransferScope scope) const {
    return scope == TransferScope::terminal ? terminal_ : general_;
  }
  // Starts entry `key` on the transfer thread. Under mutex_.
  void launch(std::uint64_t key);
  // Entry `key` has its answer: its slot goes to the next one waiting.
  void ended(std::uint64_t key, Result<HttpResponse> result);

  const TransferSlots slots_;
  const std::size_t queue_;
  mutable std::mutex mutex_;
  std::uint64_t next_key_ = 1;
  std::map<std::uint64_t, Entry> entries_;
  std::map<std::string, std::uint64_t, std::less<>> by_name_;
  Lane general_{slots_.general, 0, {}, false};
  Lane terminal_{slots_.terminal, 0, {}, false};
};

}  // namespace vz
