// Device identity commands, on this machine's probe.
#include "commands/command_bodies.h"
#include "device/device_info.h"

namespace vz::commands {

Result<Json> get_device_hwid() { return Json(device::device_hwid(device::system_probe())); }

Result<Json> get_full_device_info() {
  return device::device_info_json(device::full_device_info(device::system_probe()));
}

}  // namespace vz::commands
