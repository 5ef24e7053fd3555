// The HTTP plugin's allow list: URL patterns matched on the parsed URL (scheme, host, port,
// path), never on the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace vz {

struct ParsedUrl {
  std::string scheme;      // lower case
  std::string host;        // lower case; IPv6 without brackets
  int port = 0;            // explicit or the scheme's default
  std::string path;        // normalised, begins with "/"
  bool user_info = false;  // the URL names a user or a password before the host
};

// Parses an absolute http or https URL. Other schemes and relative URLs are errors.
Result<ParsedUrl> parse_http_url(std::string_view url);

// "scheme://origin" of a parsed URL, with the port only when it is not the scheme's default.
std::string url_origin(const ParsedUrl& url);

struct UrlPattern {
  std::string scheme;
  std::string host;
  int port = 0;
  std::string path;        // a literal path, or a prefix when `any_below` is set
  bool any_below = false;  // the pattern ended in "/**"
};

// Parses "scheme://host[:port]/path", where a path ending in "/**" admits anything below it.
Result<UrlPattern> parse_url_pattern(std::string_view pattern);

class AllowList {
 public:
  AllowList() = default;
  explicit AllowList(const std::vector<std::string>& patterns);

  bool allows(const ParsedUrl& url) const;
  bool allows(std::string_view url) const;

 private:
  std::vector<UrlPattern> patterns_;
};

}  // namespace vz
