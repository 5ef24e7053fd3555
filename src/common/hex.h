// Bytes as lower-case hexadecimal text.
#pragma once

#include <cstddef>
#include <string>

namespace vz {

// Two digits a byte, the high half first.
inline std::string hex_text(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0x0F]);
  }
  return out;
}

}  // namespace vz
