// The one JSON type of the host: key order is kept wherever a reply's order is specified.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vz {

using Json = nlohmann::ordered_json;

// Compact JSON; invalid UTF-8 in any string is replaced (U+FFFD), never thrown.
inline std::string to_compact_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vz
