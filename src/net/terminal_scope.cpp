#include "net/terminal_scope.h"

#include <algorithm>

namespace vz {
namespace {

// What stands before the path: the scheme, "://" and the authority, up to the first "/", "?"
// or "#" after it. Empty when the text has no "://".
std::string_view before_path(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return {};
  const std::size_t end = url.find_first_of("/?#", scheme_end + 3);
  return url.substr(0, end);
}

bool plain_char(unsigned char c) {
  return c > 0x20 && c != 0x7f && c != '\\' && c != '@' && c < 0x80;
}

// White space and every other control character part the scheme from what surrounds it: a
// server that trims a vertical tab or a form feed must not see a Token the host did not.
bool separator(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

}  // namespace

bool carries_terminal_token(const HttpHeaders& headers) {
  for (const auto& [name, value] : headers) {
    if (!iequals(name, "authorization")) continue;
    const std::string_view text(value);
    const auto start = std::find_if_not(text.begin(), text.end(), separator);
    const auto end = std::find_if(start, text.end(), separator);
    const auto offset = static_cast<std::size_t>(start - text.begin());
    if (iequals(text.substr(offset, static_cast<std::size_t>(end - start)), "token")) return true;
  }
  return false;
}

Status check_terminal_url(std::string_view url, const AllowList& scope) {
  const std::string_view head = before_path(url);
  if (head.empty()) return fail(std::string(kTerminalUrlRefused));
  if (!std::all_of(head.begin(), head.end(),
                   [](char c) { return plain_char(static_cast<unsigned char>(c)); })) {
    return fail(std::string(kTerminalUrlRefused));
  }
  auto parsed = parse_http_url(url);
  if (!parsed || parsed->user_info || !scope.allows(*parsed)) {
    return fail(std::string(kTerminalUrlRefused));
  }
  return ok_status();
}

Result<const AllowList*> request_scope(const HttpRequest& request, bool marked,
                                       const HttpScopes& scopes) {
  if (!marked && !carries_terminal_token(request.headers)) return scopes.general;
  static const AllowList kNone;
  const AllowList& terminal = scopes.terminal ? *scopes.terminal : kNone;
  Status checked = check_terminal_url(request.url, terminal);
  if (!checked) return std::move(checked).take_error();
  return &terminal;
}

}  // namespace vz
