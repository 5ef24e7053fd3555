// Device identity commands.
#include "commands/command_bodies.h"

namespace vz::commands {

Result<Json> get_device_hwid() { return unavailable("get_device_hwid"); }
Result<Json> get_full_device_info() { return unavailable("get_full_device_info"); }

}  // namespace vz::commands
