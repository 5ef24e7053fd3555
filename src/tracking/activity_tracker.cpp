#include "tracking/activity_tracker.h"

#include <mutex>

namespace vz {

std::atomic<bool> TRACKING_ACTIVE{false};

namespace {

struct Counters {
  std::mutex mutex;
  InputCounts counts;
};

// Created on first use; a function-local static is initialised once even under concurrent calls.
Counters& input_counts() {
  static Counters counters;
  return counters;
}

}  // namespace

InputCounts take_input_counts() {
  Counters& c = input_counts();
  std::lock_guard lock(c.mutex);
  InputCounts copy = c.counts;
  c.counts = InputCounts{};
  return copy;
}

InputCounts peek_input_counts() {
  Counters& c = input_counts();
  std::lock_guard lock(c.mutex);
  return c.counts;
}

}  // namespace vz
