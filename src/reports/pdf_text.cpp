// UTF-8 reading, Windows-1252 conversion, literal-string escaping and number formatting for the
// report writer. std::to_chars keeps every number independent of the process locale.
#include "reports/pdf_text.h"

#include <array>
#include <charconv>
#include <cmath>

#include "common/utf8.h"

namespace vz::reports {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Characters 0x80..0x9F of Windows-1252; 0 marks the five bytes the code page leaves unused.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

char32_t read_utf8_char(std::string_view text, std::size_t& pos) {
  const utf8::Step step = utf8::decode(text, pos);
  pos += step.length;  // an invalid part is consumed whole and stands as one replacement
  return step.valid ? step.code_point : kReplacement;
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
