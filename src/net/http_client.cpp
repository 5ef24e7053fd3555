// libcurl transfers on one multi handle, with redirects followed by hand.
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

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

// One request from its start to its answer, across its redirects. Lives on the transfer thread.
struct Transfer {
  TransferId id = 0;
  HttpRequest request;
  std::shared_ptr<const AllowList> allow;
  HttpDone done;
  ParsedUrl current;
  int hop = 0;
  // The attempt under way: one URL, one easy handle.
  std::unique_ptr<CURL, CurlDeleter> curl;
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  bool attached = false;  // on the multi handle
  Attempt out;
  BodyState body;
  char error[CURL_ERROR_SIZE] = {0};
};

// Sets up `t`'s next attempt on a fresh easy handle, for `t.request` as it now stands.
Status prepare_attempt(Transfer& t) {
  const HttpRequest& request = t.request;
  t.curl.reset(curl_easy_init());
  if (!t.curl) return fail("unable to create an HTTP transfer");
  CURL* c = t.curl.get();
  t.out = Attempt{};
  if (request.budget) t.out.share = std::make_shared<BudgetShare>(request.budget);
  t.body = BodyState{c, &t.out.body, &request.on_data, request.max_body_bytes, t.out.share.get()};
  t.error[0] = '\0';
  curl_easy_setopt(c, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, request.https_only ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Every request on a connection of its own, as when each had a client of its own: the multi
  // handle would otherwise keep connections open between transfers and hand them on.
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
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
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t.out.head);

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

  t.headers.reset();
  bool has_expect = false;
  for (const auto& [name, value] : request.headers) {
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
      return fail("invalid header " + name);
    }
    if (iequals(name, "expect")) has_expect = true;
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headers.reset(curl_slist_append(t.headers.release(), line.c_str()));
  }
  if (!has_expect) t.headers.reset(curl_slist_append(t.headers.release(), "Expect:"));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.error);
  return ok_status();
}

// What an ended attempt means: the answer, an error, or the next URL to ask (Unit).
using Outcome = std::variant<HttpResponse, Error, Unit>;

Outcome attempt_ended(Transfer& t, CURLcode code) {
  HttpRequest& request = t.request;
  if (t.body.too_large) return fail(body_too_large_text(request.max_body_bytes));
  if (t.body.over_budget) return fail(replies_in_flight_text(request.budget->bound()));
  if (code != CURLE_OK) {
    return fail(t.error[0] != '\0' ? std::string(t.error) : std::string(curl_easy_strerror(code)));
  }
  Attempt& a = t.out;
  curl_easy_getinfo(t.curl.get(), CURLINFO_RESPONSE_CODE, &a.status);
  char* location = nullptr;
  if (curl_easy_getinfo(t.curl.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    a.redirect_url = location;
  }
  const bool redirect = (a.status == 301 || a.status == 302 || a.status == 303 || a.status == 307 ||
                         a.status == 308) &&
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
  if (t.hop >= request.max_redirects) return fail("too many redirects");
  auto next = parse_http_url(a.redirect_url);
  if (!next) return fail("invalid redirect URL: " + a.redirect_url);
  if (request.https_only && next->scheme != "https") {
    return fail("only https is allowed: " + a.redirect_url);
  }
  if (t.allow && !t.allow->allows(*next)) return fail(url_not_allowed_text(a.redirect_url));
  if (url_origin(*next) != url_origin(t.current)) {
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
  t.current = std::move(*next);
  ++t.hop;
  return Unit{};
}

// The transfer thread: one multi handle drives every transfer. Other threads only queue starts
// and cancels and wake it. Never destroyed: transfers under way when the process ends end with it.
class Engine {
 public:
  Engine() : multi_(curl_multi_init()) {
    thread_ = std::thread([this] { run(); });
  }

  TransferId start(HttpRequest request, std::shared_ptr<const AllowList> allow, HttpDone done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->allow = std::move(allow);
    t->done = std::move(done);
    TransferId id = 0;
    {
      std::lock_guard lock(mutex_);
      id = t->id = next_id_++;
      starts_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
    return id;
  }

  void cancel(TransferId id) {
    {
      std::lock_guard lock(mutex_);
      cancels_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

 private:
  void run() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> starts;
      std::vector<TransferId> cancels;
      {
        std::lock_guard lock(mutex_);
        starts.swap(starts_);
        cancels.swap(cancels_);
      }
      // Starts first: a cancel always follows the start of its transfer.
      for (auto& t : starts) begin(std::move(t));
      for (TransferId id : cancels) {
        auto it = live_.find(id);
        if (it != live_.end()) finish(it->second.get(), fail(std::string(kTransferCancelled)));
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message does not outlive the removal of its handle.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        curl_multi_remove_handle(multi_, easy);
        t->attached = false;
        Outcome outcome = attempt_ended(*t, code);
        if (std::holds_alternative<Unit>(outcome)) {
          next_attempt(t);
        } else if (auto* response = std::get_if<HttpResponse>(&outcome)) {
          finish(t, std::move(*response));
        } else {
          finish(t, std::move(std::get<Error>(outcome)));
        }
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void begin(std::unique_ptr<Transfer> owned) {
    Transfer* t = owned.get();
    live_.emplace(t->id, std::move(owned));
    const HttpRequest& request = t->request;
    auto current = parse_http_url(request.url);
    if (!current) return finish(t, fail("invalid URL: " + request.url));
    if (request.https_only && current->scheme != "https") {
      return finish(t, fail("only https is allowed: " + request.url));
    }
    if (t->allow && !t->allow->allows(*current)) {
      return finish(t, fail(url_not_allowed_text(request.url)));
    }
    t->current = std::move(*current);
    next_attempt(t);
  }

  void next_attempt(Transfer* t) {
    Status prepared = prepare_attempt(*t);
    if (!prepared) return finish(t, std::move(prepared).take_error());
    if (curl_multi_add_handle(multi_, t->curl.get()) != CURLM_OK) {
      return finish(t, fail("unable to start an HTTP transfer"));
    }
    t->attached = true;
  }

  // Ends `t` with `result`: its handle leaves the multi handle, then its `done` runs.
  void finish(Transfer* t, Result<HttpResponse> result) {
    auto it = live_.find(t->id);
    std::unique_ptr<Transfer> owned = std::move(it->second);
    live_.erase(it);
    if (owned->attached) curl_multi_remove_handle(multi_, owned->curl.get());
    owned->curl.reset();
    HttpDone done = std::move(owned->done);
    owned.reset();
    try {
      done(std::move(result));
    } catch (...) {
      // Nothing a caller's answer throws may end the transfer thread.
    }
  }

  CURLM* const multi_;
  std::mutex mutex_;
  TransferId next_id_ = 1;                                // under mutex_
  std::deque<std::unique_ptr<Transfer>> starts_;          // under mutex_
  std::vector<TransferId> cancels_;                       // under mutex_
  std::map<TransferId, std::unique_ptr<Transfer>> live_;  // the transfer thread only
  std::thread thread_;
};

Engine& engine() {
  global_init();
  // Leaked on purpose, like the runtime's pool: its thread ends with the process.
  static Engine* instance = new Engine();
  return *instance;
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

TransferId start_http(HttpRequest request, std::shared_ptr<const AllowList> allow, HttpDone done) {
  return engine().start(std::move(request), std::move(allow), std::move(done));
}

void cancel_http(TransferId id) { engine().cancel(id); }

Result<HttpResponse> perform_http(HttpRequest request, const AllowList* allow) {
  // Held by the answer too: the waiting thread may go on the moment the value is set.
  auto answer = std::make_shared<std::promise<Result<HttpResponse>>>();
  auto future = answer->get_future();
  // `allow` outlives the transfer: this call waits for its end.
  std::shared_ptr<const AllowList> borrowed(std::shared_ptr<const AllowList>(), allow);
  start_http(std::move(request), std::move(borrowed),
             [answer](Result<HttpResponse> result) { answer->set_value(std::move(result)); });
  return future.get();
}

}  // namespace vz
