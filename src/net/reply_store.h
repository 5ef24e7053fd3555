// Reply bodies held for the page between the HTTP plugin's answer and the page's reading of the
// body: each under a random name, taken once, dropped when not taken in time. Thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "net/reply_budget.h"

namespace vz {

struct HeldBody {
  std::string bytes;
  // The body's part of the bound on replies in flight, given back with the body.
  std::shared_ptr<BudgetShare> share;
};

// Frees `body`; after a large one, hands the allocator's free memory back to the system, so
// that a burst of large replies does not leave the process at its peak.
void release_body(HeldBody body);

class ReplyStore {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ReplyStore(Clock::duration keep_for) : keep_for_(keep_for) {}

  // Holds `body` and gives its name: 32 random hexadecimal digits.
  std::string put(HeldBody body, Clock::time_point now = Clock::now());
  // The body of that name, removed from the store; nothing once taken or dropped.
  std::optional<HeldBody> take(std::string_view name, Clock::time_point now = Clock::now());
  // Drops the bodies not taken in time; gives how many are still held.
  std::size_t sweep(Clock::time_point now = Clock::now());

 private:
  struct Entry {
    HeldBody body;
    Clock::time_point until;
  };
  const Clock::duration keep_for_;
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace vz
