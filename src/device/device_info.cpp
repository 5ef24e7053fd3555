// DeviceInfo built afresh from a probe, each unreadable field with its fallback.
#include "device/device_info.h"

namespace vz::device {
namespace {

// Builds the device record and the hardware id from a SystemProbe, and writes the record as JSON.
// Missing answers get a fallback, and the id has its own: an unreadable host name shows as
// "Unknown" in the record but is hashed as "unknown-host".
constexpr const char* kUnknown = "Unknown";

}  // namespace

std::string device_hwid(SystemProbe& probe) {
  const std::string host = probe.host_name().value_or(std::string(kUnknownHostForId));
  const std::string mac = pick_mac(probe.adapters()).value_or(std::string(kZeroMac));
  return hardware_id(host, mac);
}

DeviceInfo full_device_info(SystemProbe& probe) {
  SystemSnapshot snap = probe.snapshot();
  DeviceInfo info;
  info.hostname = snap.host_name.value_or(kUnknown);
  info.os_name = snap.os_name.value_or(kUnknown);
  info.os_version = snap.os_version.value_or(kUnknown);
  // Processors without a brand have an empty entry in the list, so they still count.
  info.cpu_cores = snap.cpu_brands.size();
  info.cpu_brand = snap.cpu_brands.empty() || snap.cpu_brands.front().empty()
                       ? std::string(kUnknown)
                       : snap.cpu_brands.front();
  info.mac_address = pick_mac(probe.adapters()).value_or("Not available");
  // Asks the probe again instead of reusing the fields above, whose fallback texts would give a
  // different id.
  info.hardware_id = device_hwid(probe);
  // Bytes to MiB, rounded down: 8589934592 becomes 8192.
  info.total_ram_mb = snap.total_memory_bytes >> 20;
  return info;
}

Json device_info_json(const DeviceInfo& info) {
  Json object = Json::object();
  object["hardware_id"] = info.hardware_id;
  object["os_name"] = info.os_name;
  object["os_version"] = info.os_version;
  object["hostname"] = info.hostname;
  object["cpu_brand"] = info.cpu_brand;
  object["cpu_cores"] = info.cpu_cores;
  object["total_ram_mb"] = info.total_ram_mb;
  object["mac_address"] = info.mac_address;
  return object;
}

}  // namespace vz::device
