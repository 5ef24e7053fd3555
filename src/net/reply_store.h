// Reply bodies held for the page between the HTTP plugin's answer and the page's reading of the
// body: each under a random name, taken once, dropped when not taken in time. Thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/reply_budget.h"

namespace vz {

struct HeldBody {
  std::string bytes;
  // The body's part of the bound on replies in flight, given back with the body.
  std::shared_ptr<BudgetShare> share;
};

// Frees `body`; after a large one, asks for the allocator's free memory to be handed back to the
// system, so that a burst of large replies does not leave the process at its peak.
void release_body(HeldBody body);

class ReplyStore {
 public:
  using Clock = std::chrono::steady_clock;
  // Frees the bodies the store drops, given outside its lock. Freeing a large body, and the trim
  // after it, may take a good part of a second: the caller may want it done elsewhere than on the
  // thread that happens to sweep.
  using Release = std::function<void(std::vector<HeldBody>)>;

  // Without `release`, dropped bodies are freed by `release_body` on the thread that drops them.
  explicit ReplyStore(Clock::duration keep_for, Release release = nullptr)
      : keep_for_(keep_for), release_(std::move(release)) {}

  // Holds `body` and gives its name: 32 random hexadecimal digits.
  std::string put(HeldBody body, Clock::time_point now = Clock::now());
  // The body of that name, removed from the store; nothing once taken or dropped.
  std::optional<HeldBody> take(std::string_view name, Clock::time_point now = Clock::now());
  // Drops the bodies not taken in time, handing them to the release; gives how many are still
  // held. `put` and `take` sweep too.
  std::size_t sweep(Clock::time_point now = Clock::now());
  // Drops every body held, handing them to the release: no one is left to read them.
  void clear();

 private:
  struct Entry {
    HeldBody body;
    Clock::time_point until;
  };
  void drop(std::vector<HeldBody> bodies);

  const Clock::duration keep_for_;
  const Release release_;
  std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace vz
