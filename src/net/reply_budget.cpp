// The bound on the bytes of replies in flight.
#include "net/reply_budget.h"

namespace vz {

std::string replies_in_flight_text(std::size_t bound) {
  return "the replies in flight would hold more than the host's bound of " + std::to_string(bound) +
         " bytes";
}

bool ReplyBudget::take(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  if (bytes > bound_ - held_) return false;
  held_ += bytes;
  return true;
}

void ReplyBudget::give(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  held_ -= bytes < held_ ? bytes : held_;
}

std::size_t ReplyBudget::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

BudgetShare::~BudgetShare() {
  if (budget_ && bytes_ > 0) budget_->give(bytes_);
}

bool BudgetShare::grow_to(std::size_t bytes) {
  if (bytes <= bytes_) return true;
  if (budget_ && !budget_->take(bytes - bytes_)) return false;
  bytes_ = bytes;
  return true;
}

}  // namespace vz
