// The hardware id: SHA-256 of "{host name}|{MAC text}", and how the MAC text is chosen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::device {

struct NetworkAdapter {
  std::string name;
  unsigned index = 0;
  // Under /sys/devices/virtual/net: bridges, container and VPN interfaces, whose addresses
  // come and go.
  bool is_virtual = false;
  std::vector<unsigned char> address;  // the hardware address, any length
};

inline constexpr std::string_view kUnknownHostForId = "unknown-host";
inline constexpr std::string_view kZeroMac = "00:00:00:00:00:00";

// Six bytes as "0A:1B:2C:3D:4E:5F".
std::string format_mac(const std::array<unsigned char, 6>& bytes);

// The MAC text of the first adapter whose first six address bytes are not all zero: physical
// adapters in index order first, then virtual ones in index order. Nothing when none qualifies.
std::optional<std::string> pick_mac(std::vector<NetworkAdapter> adapters);

// 64 lowercase hexadecimal digits: SHA-256 of the UTF-8 text "{host}|{mac}".
std::string hardware_id(std::string_view host, std::string_view mac);

}  // namespace vz::device
