// Where device facts come from: the host name, the network adapters and a snapshot of the system
// (OS, processors, memory). The real probe reads /etc/os-release, /proc/cpuinfo, sysinfo(2),
// getifaddrs and gethostname; tests give their own.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hardware_id.h"

namespace vz::device {

struct SystemSnapshot {
  std::optional<std::string> host_name;
  std::optional<std::string> os_name;
  std::optional<std::string> os_version;
  std::vector<std::string> cpu_brands;  // one per logical processor, in the system's order
  std::uint64_t total_memory_bytes = 0;
};

class SystemProbe {
 public:
  virtual ~SystemProbe() = default;
  // Nothing when the name cannot be read or is empty.
  virtual std::optional<std::string> host_name() = 0;
  // Empty when the list cannot be read.
  virtual std::vector<NetworkAdapter> adapters() = 0;
  // Taken afresh on every call.
  virtual SystemSnapshot snapshot() = 0;
};

// The probe of this machine.
SystemProbe& system_probe();

// The variables of an os-release file (quotes removed, escapes resolved).
std::map<std::string, std::string> parse_os_release(std::string_view text);

// The brand ("model name") of each processor block of /proc/cpuinfo, in order; a processor
// without one gives an empty text.
std::vector<std::string> parse_cpuinfo(std::string_view text);

}  // namespace vz::device
