// Standard base64 (RFC 4648) with padding.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz {

std::string base64_encode(std::string_view bytes);
// nullopt for text that is not valid padded base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace vz
