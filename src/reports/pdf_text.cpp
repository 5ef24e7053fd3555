// UTF-8 reading, Windows-1252 conversion, literal-string escaping and number formatting for the
// report writer. std::to_chars keeps every number independent of the process locale.
#include "reports/pdf_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vz::reports {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Characters 0x80..0x9F of Windows-1252; 0 marks the five bytes the code page leaves unused.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t read_utf8_char(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    pos += 1;
    return b0;
  }
  std::size_t need = 0;
  char32_t c = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    pos += 1;
    return kReplacement;
  }
  std::size_t i = pos + 1;
  for (std::size_t k = 0; k < need; ++k, ++i) {
    const bool ok =
        i < text.size() && (k == 0 ? byte(i) >= lo && byte(i) <= hi : is_continuation(byte(i)));
    if (!ok) {
      pos = i;  // the lead byte and the continuation bytes that fitted form one bad part
      return kReplacement;
    }
    c = (c << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  return c;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) read_utf8_char(text, pos);
  return count;
}

char win_ansi_byte(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c == 0x00A0 || c == 0x202F) return ' ';
  if (c >= 0xA1 && c <= 0xFF) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

void append_pdf_string_body(std::string& out, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char b = win_ansi_byte(read_utf8_char(text, pos));
    switch (b) {
      case '\\':
        out += "\\\\";
        break;
      case '(':
        out += "\\(";
        break;
      case ')':
        out += "\\)";
        break;
      case '\r':
      case '\n':
        out += ' ';
        break;
      default:
        out += b;
    }
  }
}

void append_pdf_number(std::string& out, float value) {
  // Zero (of either sign) and values no page can hold are written as 0.
  if (value == 0.0f || !std::isfinite(value)) {
    out += '0';
    return;
  }
  char buffer[64];  // the widest finite float in fixed notation needs 40 characters
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  out.append(buffer, result.ptr);
}

std::string format_pdf_number(float value) {
  std::string out;
  append_pdf_number(out, value);
  return out;
}

void append_decimal(std::string& out, unsigned long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace vz::reports
