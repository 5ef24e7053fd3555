// The bytes of reply bodies the host holds at once, across every reply of the HTTP plugin that
// is being read or waits for the page to take it. Past the bound a reply fails rather than waits:
// memory stays bounded whatever the page asks for at the same time.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace vz {

// Three lists of the biometric synchronisation read at once (up to 32 MiB each) and the rest of
// the page's traffic beside them.
inline constexpr std::size_t kMaxRepliesInFlightBytes = 128u * 1024 * 1024;

// The error text of a reply refused because the replies in flight would pass `bound` bytes.
std::string replies_in_flight_text(std::size_t bound);

class ReplyBudget {
 public:
  explicit ReplyBudget(std::size_t bound) : bound_(bound) {}
  // Takes `bytes` more; false (and nothing taken) when that would pass the bound.
  bool take(std::size_t bytes);
  void give(std::size_t bytes);
  std::size_t held() const;
  std::size_t bound() const { return bound_; }

 private:
  const std::size_t bound_;
  mutable std::mutex mutex_;
  std::size_t held_ = 0;
};

// One reply's part of a budget: it grows with the body and is given back whole when the share
// is destroyed, with the body it counts.
class BudgetShare {
 public:
  explicit BudgetShare(std::shared_ptr<ReplyBudget> budget) : budget_(std::move(budget)) {}
  ~BudgetShare();
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;

  // Holds at least `bytes` in all; false when the budget cannot give the difference.
  bool grow_to(std::size_t bytes);

 private:
  std::shared_ptr<ReplyBudget> budget_;
  std::size_t bytes_ = 0;
};

}  // namespace vz
