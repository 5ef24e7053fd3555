// UTF-8 decoding shared by the host and its platform probes: strict validation (no overlong
// forms, surrogates or code points above U+10FFFF) and replacement of invalid sequences.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vz::utf8 {

// One decoding step at `pos`: the code point and the bytes it used. An invalid sequence gives
// `valid == false` and the length of its maximal subpart (at least 1), so that each invalid
// subpart becomes exactly one U+FFFD, as Unicode recommends.
struct Step {
  char32_t code_point = 0;
  std::size_t length = 1;
  bool valid = false;
};

inline Step decode(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t need = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // no overlong forms
    if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return {0, 1, false};
  }
  std::size_t used = 1;
  for (std::size_t k = 0; k < need; ++k) {
    const std::size_t i = pos + used;
    if (i >= text.size()) return {0, used, false};
    const unsigned char b = byte(i);
    const unsigned char min = k == 0 ? lo : 0x80;
    const unsigned char max = k == 0 ? hi : 0xBF;
    if (b < min || b > max) return {0, used, false};
    cp = (cp << 6) | (b & 0x3F);
    ++used;
  }
  return {cp, used, true};
}

// The byte offset of the first invalid sequence, or nothing when the whole text is valid.
inline std::optional<std::size_t> first_invalid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Step step = decode(text, pos);
    if (!step.valid) return pos;
    pos += step.length;
  }
  return std::nullopt;
}

inline bool is_valid(std::string_view text) { return !first_invalid(text).has_value(); }

// The number of code points of a text; each invalid subpart counts as one.
inline std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += decode(text, pos).length;
  return count;
}

inline void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline constexpr char32_t kReplacement = 0xFFFD;

}  // namespace vz::utf8
