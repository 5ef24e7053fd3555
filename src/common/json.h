// The one JSON type of the host: key order is kept wherever a reply's order is specified.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vz {

using Json = nlohmann::ordered_json;

// Compact JSON; invalid UTF-8 in any string is replaced (U+FFFD), never thrown.
inline std::string to_compact_json(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads `text` as one JSON value in time proportional to its length; a discarded value
// (`is_discarded()`) when it is not valid JSON, nests deeper than 64 levels or has anything but
// blanks after the value, with the reader's text of the fault (a few hundred bytes at most) in
// `error` when given. Use it for every text from outside the program.
Json parse_json(std::string_view text, std::string* error = nullptr);

}  // namespace vz
