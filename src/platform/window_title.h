// Window texts as the probes report them: valid UTF-8, cut to what a 255-unit UTF-16 buffer with
// its terminator holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz::platform {

inline constexpr std::size_t kMaxTitleUnits = 254;

// Decodes UTF-8 (each invalid sequence becomes U+FFFD), stops at the first NUL and keeps at most
// `max_units` UTF-16 code units, never splitting a surrogate pair.
std::string clean_window_title(std::string_view raw, std::size_t max_units = kMaxTitleUnits);

// ISO 8859-1 bytes (the STRING type of X properties) as UTF-8.
std::string latin1_to_utf8(std::string_view raw);

}  // namespace vz::platform
