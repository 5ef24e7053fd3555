// SHA-256 of the identity text and the choice of the adapter whose address goes into it.
#include "device/hardware_id.h"

#include <openssl/evp.h>

#include <algorithm>

#include "common/hex.h"

namespace vz::device {

// Makes the hardware id: pick_mac chooses an adapter, format_mac writes its address, and
// hardware_id hashes that text with the host name. The hash covers the exact characters, so
// another letter case, separator or adapter order would give the same machine a new id.
std::string format_mac(const std::array<unsigned char, 6>& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ':';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::optional<std::string> pick_mac(std::vector<NetworkAdapter> adapters) {
  std::stable_sort(adapters.begin(), adapters.end(),
                   [](const NetworkAdapter& a, const NetworkAdapter& b) {
                     // Physical sorts before virtual whatever the index: physical 5 comes before
                     // virtual 1.
                     if (a.is_virtual != b.is_virtual) return !a.is_virtual;
                     return a.index < b.index;
                   });
  for (const NetworkAdapter& adapter : adapters) {
    // Shorter addresses are passed over; longer ones count by their first six bytes.
    if (adapter.address.size() < 6) continue;
    std::array<unsigned char, 6> bytes{};
    std::copy_n(adapter.address.begin(), 6, bytes.begin());
    // The loopback interface, for one, reports all zeros.
    if (std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; })) continue;
    return format_mac(bytes);
  }
  return std::nullopt;
}

std::string hardware_id(std::string_view host, std::string_view mac) {
  std::string text;
  text.reserve(host.size() + 1 + mac.size());
  text.append(host).append("|").append(mac);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  return hex_text(digest, length);
}

}  // namespace vz::device
