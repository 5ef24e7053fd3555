// Semantic-version parsing and precedence: a pre-release precedes its release, numeric
// identifiers compare as numbers and precede alphanumeric ones.
#include "update/version.h"

#include <charconv>

namespace vz::update {
namespace {

// Only ASCII digits count, whatever the locale. Empty text is not a number, so the missing part in
// "1..3" is refused.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool parse_number(std::string_view s, std::uint64_t& out) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // Digits alone do not ensure a fit: 18446744073709551616 passes the check above, but from_chars
  // reports it out of range and the version is refused.
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  return error == std::errc() && end == s.data() + s.size();
}

bool valid_identifier(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  // Leading zeros are refused only in purely numeric identifiers: "01" fails, while "0" and "01a"
  // pass.
  return !(all_digits(s) && s.size() > 1 && s[0] == '0');
}

int compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_num = all_digits(a);
  const bool b_num = all_digits(b);
  if (a_num && b_num) {
    // Without leading zeros the longer number is the larger, and equal lengths compare as text. So
    // "9" precedes "10", and identifiers too long for 64 bits still order correctly.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (a_num != b_num) return a_num ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

}  // namespace

Result<Version> parse_version(std::string_view text) {
  const std::string original(text);
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // The build part is cut before the search for "-", because it may hold hyphens itself:
  // "1.2.3+a-b" has no pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  std::string_view pre;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    pre = text.substr(dash + 1);
    text = text.substr(0, dash);
    if (pre.empty()) return fail("invalid version \"" + original + "\"");
  }
  Version v;
  std::uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (int i = 0; i < 3; ++i) {
    const auto dot = text.find('.');
    const std::string_view part = i < 2 ? text.substr(0, dot) : text;
    if ((i < 2 && dot == std::string_view::npos) || !parse_number(part, *parts[i])) {
      return fail("invalid version \"" + original + "\"");
    }
    if (i < 2) text.remove_prefix(dot + 1);
  }
  while (!pre.empty()) {
    const auto dot = pre.find('.');
    const std::string_view id = pre.substr(0, dot);
    if (!valid_identifier(id)) return fail("invalid version \"" + original + "\"");
    v.pre_release.emplace_back(id);
    if (dot == std::string_view::npos) break;
    pre.remove_prefix(dot + 1);
    // A trailing dot, as in "1.2.3-beta.", would otherwise end the loop and be accepted.
    if (pre.empty()) return fail("invalid version \"" + original + "\"");
  }
  return v;
}

int compare_versions(const Version& a, const Version& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // An empty list means a full release, which follows its pre-releases: 1.0.0-beta < 1.0.0-beta.2
  // < 1.0.0. The first step is decided by list length, after the shared identifiers tie.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    if (a.pre_release.empty() && b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  for (std::size_t i = 0; i < a.pre_release.size() && i < b.pre_release.size(); ++i) {
    if (int c = compare_identifiers(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

}  // namespace vz::update
