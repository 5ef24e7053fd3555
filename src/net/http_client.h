// HTTP requests over libcurl. Every transfer runs on libcurl's multi interface, driven by one
// thread of its own, so a transfer waiting on a slow peer holds no thread of the runtime's pool.
// Redirects are followed by hand so that every target is checked against the allow list again,
// or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "net/allow_list.h"
#include "net/reply_budget.h"

namespace vz {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The largest response body read by default, counted after decompression. The backend's largest
// replies (employee lists, report data, pictures as data) are a few megabytes.
inline constexpr std::size_t kDefaultMaxBodyBytes = 64u * 1024 * 1024;

// The error text of a response whose body passed `limit` bytes.
std::string body_too_large_text(std::size_t limit);

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  long connect_timeout_ms = 10'000;
  // A transfer that moves no byte for this long is a network failure.
  long stall_timeout_s = 30;
  // 0: no limit on the whole transfer.
  long total_timeout_ms = 0;
  int max_redirects = 10;
  // The transfer fails once the body, as decompressed, passes this many bytes.
  std::size_t max_body_bytes = kDefaultMaxBodyBytes;
  // false: a redirect reply is the answer, as it stands (its target is never asked).
  bool follow_redirects = true;
  // Extra certificate authority file to trust (tests); empty: the system store only.
  std::string ca_file;
  // Every URL, redirect targets included, must be https.
  bool https_only = false;
  // Sees each chunk of a successful (2xx) response's body as it arrives, with the length the
  // response announced (-1 when it announced none). The body is collected all the same.
  std::function<void(std::string_view chunk, long long content_length)> on_data;
  // When set, the body counts against this bound shared with other replies: the transfer fails
  // with replies_in_flight_text() once it would pass it, and the response holds its share.
  std::shared_ptr<ReplyBudget> budget;
};

struct HttpResponse {
  long status = 0;
  std::string status_text;
  HttpHeaders headers;  // of the final response, names as sent
  // Read once into a buffer reserved from the announced length where there is one; it never
  // grows past max_body_bytes.
  std::string body;
  std::string url;  // the final URL after redirects
  // The body's part of the request's budget (empty without one), given back when released.
  std::shared_ptr<BudgetShare> body_share = nullptr;
};

// The error of a transfer ended by cancel_http.
inline constexpr std::string_view kTransferCancelled = "the request was cancelled";

using HttpDone = std::function<void(Result<HttpResponse>)>;
using TransferId = std::uint64_t;

// Starts `request` and gives its id at once. With `allow` set, the first URL and every redirect
// target must be on it; a refused URL fails before any connection. `Authorization` is dropped
// when a redirect changes the origin. `done` runs exactly once, on the transfer thread, with the
// response or the error (the transport's text: "url not allowed: ...", curl's error text); it
// must not wait, and never calls perform_http. `on_data` runs on the transfer thread too.
TransferId start_http(HttpRequest request, std::shared_ptr<const AllowList> allow, HttpDone done);

// Ends the transfer `id` at once, whatever it is doing; its `done` runs with kTransferCancelled.
// Nothing happens when it has ended already. Never waits.
void cancel_http(TransferId id);

// Performs `request` as start_http does and waits for its end on the calling thread.
Result<HttpResponse> perform_http(HttpRequest request, const AllowList* allow);

// Header names (and other ASCII words) compared without regard to case.
bool iequals(std::string_view a, std::string_view b);

// The text of a refusal by the allow list.
std::string url_not_allowed_text(std::string_view url);

}  // namespace vz
