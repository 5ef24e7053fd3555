// The host's tracking state: whether work time is tracked, and the input counters reported with
// each screenshot (nothing increments them, so they always read 0).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace vz {

// True between start_tracking and stop_tracking.
extern std::atomic<bool> TRACKING_ACTIVE;

struct InputCounts {
  std::uint64_t clicks = 0;
  std::uint64_t keys = 0;
};

// Returns the current counts and resets them, as one operation.
InputCounts take_input_counts();
// The current counts, unchanged.
InputCounts peek_input_counts();

}  // namespace vz
