// libcurl transfers with redirects followed by hand.
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace vz {
namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct BodyState {
  CURL* curl = nullptr;
  std::string* body = nullptr;
  const std::function<void(std::string_view, long long)>* on_data = nullptr;
  std::size_t limit = kDefaultMaxBodyBytes;
  BudgetShare* share = nullptr;
  bool too_large = false;
  bool over_budget = false;
};

// Makes room for `needed` bytes: the announced length at first, then twice the room, never past
// the limit. A string left to grow by itself doubles its capacity past any limit, and copies the
// whole body each time.
bool make_room(BodyState& state, std::size_t needed) {
  std::string& body = *state.body;
  std::size_t room = std::max(needed, body.capacity() * 2);
  bool announced = false;
  if (body.empty()) {
    curl_off_t length = -1;
    curl_easy_getinfo(state.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0) {
      room = std::max(needed, static_cast<std::size_t>(length));
      announced = true;
    }
  }
  room = std::min(room, state.limit);
  // The announced length is counted against the budget at once, before it arrives.
  if (announced && state.share != nullptr && !state.share->grow_to(room)) {
    state.over_budget = true;
    return false;
  }
  // A fresh string reserves exactly what it is asked for.
  std::string fresh;
  fresh.reserve(room);
  fresh.append(body);
  body.swap(fresh);
  return true;
}

// Sees the body as libcurl has decoded it, so the limit holds while a compressed body inflates.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<BodyState*>(user);
  const std::size_t length = size * count;
  if (length > state->limit - state->body->size()) {
    state->too_large = true;
    return 0;  // ends the transfer
  }
  if (length > state->body->capacity() - state->body->size() &&
      !make_room(*state, state->body->size() + length)) {
    return 0;
  }
  if (state->share != nullptr && !state->share->grow_to(state->body->size() + length)) {
    state->over_budget = true;
    return 0;
  }
  state->body->append(data, length);
  if (*state->on_data) {
    long status = 0;
    curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) {
      curl_off_t announced = -1;
      curl_easy_getinfo(state->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      (*state->on_data)(std::string_view(data, length), static_cast<long long>(announced));
    }
  }
  return length;
}

struct HeaderState {
  HttpHeaders headers;
  std::string status_text;
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<HeaderState*>(user);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response (after 100 Continue or similar) starts a fresh header set.
    state->headers.clear();
    auto first = line.find(' ');
    auto second = first == std::string::npos ? first : line.find(' ', first + 1);
    state->status_text = second == std::string::npos ? "" : line.substr(second + 1);
    return size * count;
  }
  auto colon = line.find(':');
  if (colon != std::string::npos && colon > 0) {
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    state->headers.emplace_back(line.substr(0, colon), value);
  }
  return size * count;
}

void drop_header(HttpHeaders& headers, std::string_view name) {
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&](const auto& h) { return iequals(h.first, name); }),
                headers.end());
}

struct Attempt {
  long status = 0;
  HeaderState head;
  std::string body;
  std::shared_ptr<BudgetShare> share;
  std::string redirect_url;
};

Result<Attempt> attempt(const HttpRequest& request) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return fail("unable to create an HTTP transfer");
  CURL* c = curl.get();
  Attempt out;
  if (request.budget) out.share = std::make_shared<BudgetShare>(request.budget);
  BodyState body{c, &out.body, &request.on_data, request.max_body_bytes, out.share.get()};
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, request.https_only ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connect_timeout_ms);
  if (request.stall_timeout_s > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.stall_timeout_s);
  }
  if (request.total_timeout_ms > 0)
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.total_timeout_ms);
  if (!request.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &out.head);

  const std::string& method = request.method;
  if (method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (!request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }

  std::unique_ptr<curl_slist, SlistDeleter> list;
  bool has_expect = false;
  for (const auto& [name, value] : request.headers) {
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
      return fail("invalid header " + name);
    }
    if (iequals(name, "expect")) has_expect = true;
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    list.reset(curl_slist_append(list.release(), line.c_str()));
  }
  if (!has_expect) list.reset(curl_slist_append(list.release(), "Expect:"));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list.get());

  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  CURLcode code = curl_easy_perform(c);
  if (body.too_large) return fail(body_too_large_text(request.max_body_bytes));
  if (body.over_budget) return fail(replies_in_flight_text(request.budget->bound()));
  if (code != CURLE_OK) {
    return fail(error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(code)));
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  char* location = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    out.redirect_url = location;
  }
  return out;
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string body_too_large_text(std::size_t limit) {
  return "the response body is larger than the limit of " + std::to_string(limit) + " bytes";
}

std::string url_not_allowed_text(std::string_view url) {
  return "url not allowed on the configured scope: " + std::string(url);
}

Result<HttpResponse> perform_http(HttpRequest request, const AllowList* allow) {
  global_init();
  auto current = parse_http_url(request.url);
  if (!current) return fail("invalid URL: " + request.url);
  if (request.https_only && current->scheme != "https") {
    return fail("only https is allowed: " + request.url);
  }
  if (allow && !allow->allows(*current)) return fail(url_not_allowed_text(request.url));
  for (int hop = 0;; ++hop) {
    auto result = attempt(request);
    if (!result) return std::move(result).take_error();
    Attempt& a = *result;
    const bool redirect = (a.status == 301 || a.status == 302 || a.status == 303 ||
                           a.status == 307 || a.status == 308) &&
                          !a.redirect_url.empty();
    if (!redirect || !request.follow_redirects) {
      HttpResponse response;
      response.status = a.status;
      response.status_text = std::move(a.head.status_text);
      response.headers = std::move(a.head.headers);
      response.body = std::move(a.body);
      response.body_share = std::move(a.share);
      response.url = request.url;
      return response;
    }
    if (hop >= request.max_redirects) return fail("too many redirects");
    auto next = parse_http_url(a.redirect_url);
    if (!next) return fail("invalid redirect URL: " + a.redirect_url);
    if (request.https_only && next->scheme != "https") {
      return fail("only https is allowed: " + a.redirect_url);
    }
    if (allow && !allow->allows(*next)) return fail(url_not_allowed_text(a.redirect_url));
    if (url_origin(*next) != url_origin(*current)) {
      drop_header(request.headers, "authorization");
      drop_header(request.headers, "cookie");
    }
    // As browsers do: 303, and 301/302 after a POST, continue as a GET without the body.
    if (a.status == 303 || ((a.status == 301 || a.status == 302) && request.method == "POST")) {
      if (request.method != "HEAD") request.method = "GET";
      request.body.clear();
      drop_header(request.headers, "content-type");
      drop_header(request.headers, "content-length");
    }
    request.url = a.redirect_url;
    current = std::move(next);
  }
}

}  // namespace vz
