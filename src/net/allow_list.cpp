// URL parsing is libcurl's (the same parser that later makes the request), so what is checked is
// exactly what is connected to.
#include "net/allow_list.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace vz {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

int default_port(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

}  // namespace

Result<ParsedUrl> parse_http_url(std::string_view text) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return fail("out of memory");
  const std::string copy(text);
  if (copy.find('\0') != std::string::npos) return fail("invalid URL");
  if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) {
    return fail("invalid URL");
  }
  ParsedUrl out;
  auto scheme = part(url.get(), CURLUPART_SCHEME);
  auto host = part(url.get(), CURLUPART_HOST);
  if (!scheme || !host) return fail("invalid URL");
  out.scheme = lower(*scheme);
  if (out.scheme != "http" && out.scheme != "https") return fail("unsupported URL scheme");
  out.host = lower(*host);
  if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']') {
    out.host.pop_back();
    out.host.erase(0, 1);
  }
  auto port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  out.port = port ? std::atoi(port->c_str()) : default_port(out.scheme);
  out.user_info = part(url.get(), CURLUPART_USER).has_value() ||
                  part(url.get(), CURLUPART_PASSWORD).has_value();
  out.path = part(url.get(), CURLUPART_PATH).value_or("/");
  if (out.path.empty()) out.path.assign(1, '/');
  return out;
}

std::string url_origin(const ParsedUrl& url) {
  const bool ipv6 = url.host.find(':') != std::string::npos;
  std::string out = url.scheme;
  out.append("://");
  if (ipv6) out.push_back('[');
  out.append(url.host);
  if (ipv6) out.push_back(']');
  if (url.port != default_port(url.scheme)) {
    out.push_back(':');
    out.append(std::to_string(url.port));
  }
  return out;
}

Result<UrlPattern> parse_url_pattern(std::string_view pattern) {
  std::string text(pattern);
  bool any_below = false;
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "/**") == 0) {
    any_below = true;
    text.resize(text.size() - 2);  // keep the trailing "/"
  }
  auto parsed = parse_http_url(text);
  if (!parsed) return std::move(parsed).take_error();
  UrlPattern out{parsed->scheme, parsed->host, parsed->port, parsed->path, any_below};
  return out;
}

AllowList::AllowList(const std::vector<std::string>& patterns) {
  for (const std::string& text : patterns) {
    auto pattern = parse_url_pattern(text);
    if (pattern) patterns_.push_back(std::move(pattern).value());
  }
}

bool AllowList::allows(const ParsedUrl& url) const {
  for (const UrlPattern& p : patterns_) {
    if (p.scheme != url.scheme || p.host != url.host || p.port != url.port) continue;
    if (p.any_below) {
      if (url.path.compare(0, p.path.size(), p.path) == 0) return true;
    } else if (url.path == p.path) {
      return true;
    }
  }
  return false;
}

bool AllowList::allows(std::string_view url) const {
  auto parsed = parse_http_url(url);
  return parsed.ok() && allows(parsed.value());
}

}  // namespace vz
