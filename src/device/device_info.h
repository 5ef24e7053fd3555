// DeviceInfo, the record the sign-in sends with its hardware id, and the two device commands'
// results built from a SystemProbe.
#pragma once

#include <cstdint>
#include <string>

#include "common/json.h"
#include "device/system_probe.h"

namespace vz::device {

struct DeviceInfo {
  std::string hardware_id;
  std::string os_name;
  std::string os_version;
  std::string hostname;
  std::string cpu_brand;
  std::uint64_t cpu_cores = 0;
  std::uint64_t total_ram_mb = 0;
  std::string mac_address;
};

// The id from the probe's host name ("unknown-host") and MAC ("00:00:00:00:00:00").
std::string device_hwid(SystemProbe& probe);

// A fresh record; every field that cannot be read takes its fallback.
DeviceInfo full_device_info(SystemProbe& probe);

// The JSON object, keys in the record's order.
Json device_info_json(const DeviceInfo& info);

}  // namespace vz::device
