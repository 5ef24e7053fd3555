// The HTTP plugin: the UI's requests made on libcurl off the main thread, held to the allow list.
#include <cstdint>
#include <memory>

#include "common/base64.h"
#include "common/runtime.h"
#include "framework/plugins.h"
#include "framework/reply_bodies.h"
#include "net/http_client.h"
#include "net/terminal_scope.h"

namespace vz::framework {
namespace {

// A body up to this size travels inside the bridge's reply, as base64; a larger one is held for
// the page to read under the app scheme, so that it is never copied into the reply.
constexpr std::size_t kInlineBodyBytes = 64u * 1024;

struct FetchArgs {
  HttpRequest request;
  // The page says the request is for the attendance-terminal server.
  bool terminal = false;
};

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
  return out;
}

class HttpPlugin final : public Plugin {
 public:
  explicit HttpPlugin(const AppContext& context)
      : allow_(std::make_shared<AllowList>(context.http_allow)),
        terminal_(std::make_shared<AllowList>(context.http_terminal)),
        budget_(std::make_shared<ReplyBudget>(kMaxRepliesInFlightBytes)) {}

  std::string_view name() const override { return "http"; }

  bool handle(std::string_view command, CommandCall& call) override {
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
    std::shared_ptr<const AllowList> list = *scope == terminal_.get() ? terminal_ : allow_;
    fetch->request.budget = budget_;
    runtime::spawn([list = std::move(list), request = std::move(fetch->request),
                    reply = std::move(call.reply)]() mutable {
      auto response = perform_http(std::move(request), list.get());
      if (!response) {
        reply.reject(response.error());
        return;
      }
      Json headers = Json::array();
      for (const auto& [name, value] : response->headers) headers.push_back({name, value});
      Json out = Json::object();
      out["status"] = response->status;
      out["statusText"] = response->status_text;
      out["headers"] = std::move(headers);
      if (response->body.size() <= kInlineBodyBytes) {
        out["body"] = base64_encode(response->body);
      } else {
        std::string path =
            hold_reply_body(HeldBody{std::move(response->body), std::move(response->body_share)});
        if (path.empty()) return reply.reject("the reply body cannot be held for the page");
        out["bodyPath"] = std::move(path);
      }
      reply.resolve(out);
    });
    return true;
  }

 private:
  std::shared_ptr<const AllowList> allow_;
  std::shared_ptr<const AllowList> terminal_;
  // Shared by every reply of the plugin.
  std::shared_ptr<ReplyBudget> budget_;
};

}  // namespace

std::unique_ptr<Plugin> make_http_plugin(const AppContext& context) {
  return std::make_unique<HttpPlugin>(context);
}

}  // namespace vz::framework
