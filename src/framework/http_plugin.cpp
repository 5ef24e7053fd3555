// The HTTP plugin: the UI's requests made on libcurl's transfer thread, held to the allow list;
// "cancel" ends a request the page has given up, "cancel_body" drops a reply body held for it.
#include <cstdint>
#include <functional>
#include <memory>

#include "common/base64.h"
#include "framework/plugins.h"
#include "framework/reply_bodies.h"
#include "net/http_client.h"
#include "net/page_transfers.h"
#include "net/terminal_scope.h"

namespace vz::framework {
namespace {

// A body up to this size travels inside the bridge's reply, as base64; a larger one is held for
// the page to read under the app scheme, so that it is never copied into the reply.
constexpr std::size_t kInlineBodyBytes = 64u * 1024;

// The refusal of a request, or of its reply body, for a page that has gone.
constexpr std::string_view kPageGone = "the page that made the request has gone";

struct FetchArgs {
  HttpRequest request;
  // The page says the request is for the attendance-terminal server.
  bool terminal = false;
  // The page's name for the request, by which it may cancel it; empty: none.
  std::string name;
};

// The text under `key` of the call's arguments, if it is one.
std::optional<std::string> text_arg(const std::optional<Json>& args, const char* key) {
  if (!args || !args->is_object()) return std::nullopt;
  auto it = args->find(key);
  if (it == args->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

Result<FetchArgs> read_request(const std::optional<Json>& args) {
  if (!args || !args->is_object()) return fail("invalid fetch arguments");
  FetchArgs out;
  HttpRequest& request = out.request;
  const Json& a = *args;
  if (!a.contains("url") || !a["url"].is_string()) return fail("fetch needs a url");
  request.url = a["url"].get<std::string>();
  if (a.contains("method") && a["method"].is_string())
    request.method = a["method"].get<std::string>();
  static constexpr std::string_view kMethods[] = {"GET",    "POST",    "PUT", "PATCH",
                                                  "DELETE", "OPTIONS", "HEAD"};
  bool known = false;
  for (auto m : kMethods) known = known || m == request.method;
  if (!known) return fail("unsupported method " + request.method);
  if (a.contains("headers") && a["headers"].is_array()) {
    for (const Json& h : a["headers"]) {
      if (h.is_array() && h.size() == 2 && h[0].is_string() && h[1].is_string()) {
        request.headers.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
      }
    }
  }
  // The page may shorten the time to connect (the sign-in allows 5 s), never lengthen it.
  if (a.contains("connectTimeout") && a["connectTimeout"].is_number_integer()) {
    const long ms = a["connectTimeout"].get<long>();
    if (ms > 0 && ms < request.connect_timeout_ms) request.connect_timeout_ms = ms;
  }
  // The page may lower the bound on the reply body (a list read within a budget), never raise
  // it.
  if (a.contains("maxBody") && a["maxBody"].is_number_unsigned()) {
    const auto bytes = a["maxBody"].get<std::uint64_t>();
    if (bytes < request.max_body_bytes) request.max_body_bytes = static_cast<std::size_t>(bytes);
  }
  // A page that sends a secret to one server (the attendance-terminal server's token) asks for
  // the reply as it stands rather than a redirect followed.
  if (a.contains("followRedirects") && a["followRedirects"].is_boolean()) {
    request.follow_redirects = a["followRedirects"].get<bool>();
  }
  if (a.contains("body") && a["body"].is_string()) {
    auto body = base64_decode(a["body"].get<std::string>());
    if (!body) return fail("fetch body is not base64");
    request.body = std::move(*body);
  }
  out.terminal = a.contains("scope") && a["scope"] == "terminal";
  if (auto name = text_arg(args, "requestId")) out.name = std::move(*name);
  return out;
}

// Answers the page's fetch with the response: a small body inside the answer, a large one held
// for the page to read under the app scheme. On the transfer thread: nothing here waits.
void answer_fetch(ReplyChannel& reply, Result<HttpResponse> response,
                  const std::function<bool()>& page_waits) {
  if (!response) return reply.reject(response.error());
  Json headers = Json::array();
  for (const auto& [name, value] : response->headers) headers.push_back({name, value});
  Json out = Json::object();
  out["status"] = response->status;
  out["statusText"] = response->status_text;
  out["headers"] = std::move(headers);
  if (response->body.size() <= kInlineBodyBytes) {
    out["body"] = base64_encode(response->body);
  } else {
    // Not held for a page that has gone: no one would read it.
    if (page_waits && !page_waits()) return reply.reject(std::string(kPageGone));
    std::string path =
        hold_reply_body(HeldBody{std::move(response->body), std::move(response->body_share)});
    if (path.empty()) return reply.reject("the reply body cannot be held for the page");
    out["bodyPath"] = std::move(path);
  }
  reply.resolve(out);
}

class HttpPlugin final : public Plugin {
 public:
  explicit HttpPlugin(const AppContext& context)
      : allow_(std::make_shared<AllowList>(context.http_allow)),
        terminal_(std::make_shared<AllowList>(context.http_terminal)),
        budget_(std::make_shared<ReplyBudget>(kMaxRepliesInFlightBytes)) {}

  std::string_view name() const override { return "http"; }

  bool handle(std::string_view command, CommandCall& call) override {
    if (command == "cancel") {
      auto name = text_arg(call.args, "requestId");
      if (!name) {
        call.reply.reject("invalid args `requestId` for command `cancel`");
        return true;
      }
      transfers_->cancel(*name);
      call.reply.resolve_null();
      return true;
    }
    if (command == "cancel_body") {
      auto path = text_arg(call.args, "bodyPath");
      if (!path) {
        call.reply.reject("invalid args `bodyPath` for command `cancel_body`");
        return true;
      }
      if (auto body = take_reply_body(*path)) release_reply_body(std::move(*body));
      call.reply.resolve_null();
      return true;
    }
    if (command != "fetch") return false;
    auto fetch = read_request(call.args);
    if (!fetch) {
      call.reply.reject(fetch.error());
      return true;
    }
    // A terminal-server request is refused here, before any connection, unless its address is
    // one of the terminal server's.
    auto scope = request_scope(fetch->request, fetch->terminal, {allow_.get(), terminal_.get()});
    if (!scope) {
      call.reply.reject(scope.error());
      return true;
    }
    // Sent by a page that has gone since (it waited its turn behind a large message): no one
    // would read the answer, and it would hold a slot the new page needs.
    if (call.page_waits && !call.page_waits()) {
      call.reply.reject(std::string(kPageGone));
      return true;
    }
    const bool terminal = *scope == terminal_.get();
    fetch->request.budget = budget_;
    transfers_->start(
        std::move(fetch->name), terminal ? TransferScope::terminal : TransferScope::general,
        std::move(fetch->request), terminal ? terminal_ : allow_,
        [reply = std::move(call.reply),
         page_waits = std::move(call.page_waits)](Result<HttpResponse> response) mutable {
          answer_fetch(reply, std::move(response), page_waits);
        });
    return true;
  }

  void page_ended() override {
    transfers_->cancel_all();
    drop_reply_bodies();
  }

 private:
  std::shared_ptr<const AllowList> allow_;
  std::shared_ptr<const AllowList> terminal_;
  // Shared by every reply of the plugin.
  std::shared_ptr<ReplyBudget> budget_;
  std::shared_ptr<PageTransfers> transfers_ = PageTransfers::create(kPageTransferSlots);
};

}  // namespace

std::unique_ptr<Plugin> make_http_plugin(const AppContext& context) {
  return std::make_unique<HttpPlugin>(context);
}

}  // namespace vz::framework
