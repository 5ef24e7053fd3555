// Text and numbers as a report's page description writes them: UTF-8 reading, the conversion to
// the fonts' Windows-1252 (WinAnsi) bytes, literal-string escaping and locale-free numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz::reports {

// Reads the character that starts at `pos` and moves `pos` past it. A byte sequence that is not
// well-formed UTF-8 reads as one U+FFFD per maximal ill-formed part, so every text has a length.
char32_t read_utf8_char(std::string_view text, std::size_t& pos);

// The number of characters (Unicode scalar values) of a UTF-8 text.
std::size_t utf8_length(std::string_view text);

// The Windows-1252 byte for a character; '?' where the code page has none. No-break spaces
// (U+00A0, U+202F) become a plain blank: the UI's formatted times contain U+202F.
char win_ansi_byte(char32_t c);

// Appends `text` (UTF-8) as the inside of a PDF literal string for a WinAnsi font: converted to
// Windows-1252, then backslash, "(" and ")" escaped and CR and LF turned into blanks.
void append_pdf_string_body(std::string& out, std::string_view text);

// Appends the shortest decimal that reads back as the same float, in positional notation with
// no exponent, no trailing zeros and no sign for zero. Never depends on the process locale.
void append_pdf_number(std::string& out, float value);
std::string format_pdf_number(float value);

// Appends an unsigned integer in plain decimal.
void append_decimal(std::string& out, unsigned long long value);

}  // namespace vz::reports
