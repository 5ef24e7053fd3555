// Activity probes and the tracking flag.
#include "commands/command_bodies.h"
#include "platform/active_window.h"
#include "platform/idle_time.h"
#include "tracking/activity_tracker.h"

namespace vz::commands {

Result<Json> get_idle_time() {
  // The server counts in 32-bit milliseconds; 0 when it cannot tell.
  const std::uint32_t ms = platform::idle_milliseconds().value_or(0);
  return Json(static_cast<std::uint64_t>(ms / 1000));
}

// The counts as they stand, not reset: this probe reports measured activity only, and nothing
// measures any yet.
Result<Json> get_input_activity() {
  const InputCounts counts = peek_input_counts();
  return Json::array({counts.clicks, counts.keys});
}

Result<Json> start_tracking() {
  TRACKING_ACTIVE.exchange(true);
  return Json(nullptr);
}

Result<Json> stop_tracking() {
  TRACKING_ACTIVE.exchange(false);
  (void)take_input_counts();
  return Json(nullptr);
}

Result<Json> get_active_window_info() {
  platform::ActiveWindow window = platform::active_window();
  return Json::array({std::move(window.app_name), std::move(window.title)});
}

}  // namespace vz::commands
