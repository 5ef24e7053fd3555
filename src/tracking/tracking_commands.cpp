// Activity probes and the tracking flag.
#include "commands/command_bodies.h"

namespace vz::commands {

Result<Json> get_idle_time() { return unavailable("get_idle_time"); }
Result<Json> get_input_activity() { return unavailable("get_input_activity"); }
Result<Json> start_tracking() { return unavailable("start_tracking"); }
Result<Json> stop_tracking() { return unavailable("stop_tracking"); }
Result<Json> get_active_window_info() { return unavailable("get_active_window_info"); }

}  // namespace vz::commands
