// Charset decoding through iconv, with the web's label rules for the few labels where iconv's
// meaning differs (latin1 and ascii mean windows-1252; utf-16 means little-endian).
#include "net/body_text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "common/utf8_text.h"

namespace vz {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// iconv's name for a charset label; "" for UTF-8.
std::string iconv_name(const std::string& label) {
  if (label.empty() || label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8") {
    return "";
  }
  if (label == "iso-8859-1" || label == "latin1" || label == "l1" || label == "us-ascii" ||
      label == "ascii" || label == "iso8859-1" || label == "cp1252" || label == "windows-1252") {
    return "WINDOWS-1252";
  }
  if (label == "utf-16" || label == "utf-16le") return "UTF-16LE";
  if (label == "utf-16be") return "UTF-16BE";
  // Labels the web refuses to decode (they can smuggle markup past filters) fall back to UTF-8.
  if (label == "utf-7" || label == "utf7" || label.rfind("utf-32", 0) == 0) return "";
  return label;
}

// Decodes with iconv; false when iconv does not know the charset.
bool iconv_decode(std::string_view body, const std::string& charset, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  const std::size_t unit = charset.rfind("UTF-16", 0) == 0 ? 2 : 1;
  std::vector<char> buffer(4096);
  char* in = const_cast<char*>(body.data());
  std::size_t in_left = body.size();
  while (in_left > 0) {
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    const std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer.data(), buffer.size() - dst_left);
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ: a malformed unit; EINVAL: a sequence cut off at the end.
    append_utf8(out, kReplacementChar);
    const std::size_t skip = errno == EINVAL ? in_left : std::min(unit, in_left);
    in += skip;
    in_left -= skip;
  }
  iconv_close(cd);
  return true;
}

}  // namespace

std::string content_type_charset(std::string_view content_type) {
  std::size_t pos = content_type.find(';');
  while (pos != std::string_view::npos) {
    const std::size_t next = content_type.find(';', pos + 1);
    std::string_view param = trim(content_type.substr(
        pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1));
    const std::size_t eq = param.find('=');
    if (eq != std::string_view::npos && lower(trim(param.substr(0, eq))) == "charset") {
      std::string_view value = trim(param.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return lower(value);
    }
    pos = next;
  }
  return "";
}

std::string decode_body_text(std::string_view body, std::string_view content_type) {
  std::string charset = iconv_name(content_type_charset(content_type));
  if (body.substr(0, 3) == "\xEF\xBB\xBF") {
    body.remove_prefix(3);
    charset.clear();
  } else if (body.substr(0, 2) == "\xFF\xFE") {
    body.remove_prefix(2);
    charset = "UTF-16LE";
  } else if (body.substr(0, 2) == "\xFE\xFF") {
    body.remove_prefix(2);
    charset = "UTF-16BE";
  }
  if (!charset.empty()) {
    std::string out;
    if (iconv_decode(body, charset, out)) return out;
  }
  return utf8_repair(body);
}

}  // namespace vz
