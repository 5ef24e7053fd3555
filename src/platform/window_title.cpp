// Window text cleaning: UTF-8 decoded with replacement, counted in UTF-16 units.
#include "platform/window_title.h"

#include "common/utf8.h"

namespace vz::platform {

std::string clean_window_title(std::string_view raw, std::size_t max_units) {
  std::string out;
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < raw.size();) {
    const utf8::Step step = utf8::decode(raw, pos);
    const char32_t cp = step.valid ? step.code_point : utf8::kReplacement;
    if (cp == 0) break;
    const std::size_t need = cp >= 0x10000 ? 2 : 1;
    if (units + need > max_units) break;
    units += need;
    if (step.valid) {
      out.append(raw.substr(pos, step.length));
    } else {
      utf8::append(out, utf8::kReplacement);
    }
    pos += step.length;
  }
  return out;
}

std::string latin1_to_utf8(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) utf8::append(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace vz::platform
