// The text of an HTTP reply body: decoded with the charset its content type names, a byte-order
// mark deciding over that, UTF-8 when none is named or the name is unknown.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// `body` as UTF-8; bytes that are malformed in the chosen encoding become U+FFFD.
std::string decode_body_text(std::string_view body, std::string_view content_type);

// The value of the charset parameter of a Content-Type value (unquoted, lower case), or "".
std::string content_type_charset(std::string_view content_type);

}  // namespace vz
