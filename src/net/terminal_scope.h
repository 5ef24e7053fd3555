// Requests for the attendance-terminal server. They carry the server's API token, so they are held
// to the terminal server's own scope (its loopback addresses on port 81), whatever else the page
// asks: a request is the terminal server's when the page says so or when it carries an
// `Authorization` of the Token scheme, and then no other address is allowed.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "net/allow_list.h"
#include "net/http_client.h"

namespace vz {

// The refusal of a terminal-server request. It quotes no address: a refused one may hold a user
// name or a password.
inline constexpr std::string_view kTerminalUrlRefused =
    "url not allowed on the attendance-terminal server's scope";

// True when `headers` hold an `Authorization` of the Token scheme (in any mix of capitals).
bool carries_terminal_token(const HttpHeaders& headers);

// Whether `url` is an address of the terminal server written plainly: nothing before the path
// but a scheme, a host and a port (no backslash, "@", white space or control character there,
// no user information) and, as parsed, on `scope`.
Status check_terminal_url(std::string_view url, const AllowList& scope);

struct HttpScopes {
  const AllowList* general = nullptr;
  const AllowList* terminal = nullptr;
};

// The list `request` is held to: the terminal scope for a terminal-server request (`marked` by
// the page or carrying the Token), after its address has passed check_terminal_url; the general
// allow list otherwise.
Result<const AllowList*> request_scope(const HttpRequest& request, bool marked,
                                       const HttpScopes& scopes);

}  // namespace vz
