// UTF-8 text helpers on top of the strict decoder of common/utf8.h.
#include "common/utf8_text.h"

#include "common/utf8.h"

namespace vz {

// Converts between UTF-8 and scalar values on the shared strict decoder; repairing and blanking
// both decode first and encode again, so malformed input still comes out as valid UTF-8.
std::u32string utf8_to_scalars(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Step step = utf8::decode(text, i);
    out.push_back(step.valid ? step.code_point : kReplacementChar);
    i += step.length;
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) { utf8::append(out, c); }

std::string utf8_repair(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string out;
  // A replacement takes three bytes where the bad byte took one, so the result can outgrow the
  // input; 8 spare bytes cover four of these.
  out.reserve(text.size() + 8);
  for (char32_t c : utf8_to_scalars(text)) append_utf8(out, c);
  return out;
}

bool is_valid_utf8(std::string_view text) { return utf8::is_valid(text); }

std::string blank_control_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : utf8_to_scalars(text)) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    append_utf8(out, control ? U' ' : c);
  }
  return out;
}

}  // namespace vz
