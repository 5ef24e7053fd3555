// UTF-8 helpers: decoding to scalar values with replacement characters, validation, and making
// outside text safe for one log line.
#pragma once

#include <string>
#include <string_view>

namespace vz {

constexpr char32_t kReplacementChar = 0xFFFD;

// The scalar values of `text`; every maximal ill-formed subsequence becomes one U+FFFD (the
// WHATWG decoder's rule).
std::u32string utf8_to_scalars(std::string_view text);

// `text` with every ill-formed subsequence replaced by U+FFFD.
std::string utf8_repair(std::string_view text);

bool is_valid_utf8(std::string_view text);

void append_utf8(std::string& out, char32_t scalar);

// `text` (repaired) with every control character (C0, DEL, C1) replaced by a blank, so outside
// text cannot break or forge a log line.
std::string blank_control_chars(std::string_view text);

}  // namespace vz
