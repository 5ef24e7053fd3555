// The app scheme: the embedded assets by exact path, the content-security policy on index.html.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_message.h"
#include "framework/app_state.h"
#include "framework/reply_bodies.h"

namespace vz::framework {
namespace {

void finish_not_found(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Answers `request` with `data` (whose reference it takes) as a 200 response of `type`, with one
// more header beside the Content-Type when `header` is given.
void finish_with_bytes(WebKitURISchemeRequest* request, GBytes* data, const char* type,
                       const char* header = nullptr, const char* value = nullptr) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_content_type(response, type);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type);
  if (header != nullptr) soup_message_headers_append(headers, header, value);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

// A reply body of the HTTP plugin, read once: streamed from the buffer it was read into, which
// is released (and its part of the bound on replies in flight given back) once WebKit has read it.
void finish_with_reply_body(WebKitURISchemeRequest* request, HeldBody body) {
  auto* owned = new HeldBody(std::move(body));
  GBytes* data = g_bytes_new_with_free_func(
      owned->bytes.data(), owned->bytes.size(),
      [](gpointer p) {
        auto* held = static_cast<HeldBody*>(p);
        release_reply_body(std::move(*held));
        delete held;
      },
      owned);
  finish_with_bytes(request, data, "application/octet-stream", "Cache-Control", "no-store");
}

std::optional<std::string_view> header(SoupMessageHeaders* headers, const char* name) {
  const char* value = headers == nullptr ? nullptr : soup_message_headers_get_one(headers, name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// A held body is taken only by the app's own page: a request of any other frame leaves it held.
bool is_own_page_read(WebKitURISchemeRequest* request) {
  if (webkit_uri_scheme_request_get_web_view(request) != g_app->view) return false;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  return bridge::is_own_page_read(g_app->page_prefix, header(headers, "Origin"),
                                  header(headers, bridge::kHeldBodyMark));
}

void on_app_scheme(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path != nullptr && is_own_page_read(request)) {
    if (auto body = take_reply_body(path)) {
      finish_with_reply_body(request, std::move(*body));
      return;
    }
  }
  const EmbeddedAsset* asset = path == nullptr ? nullptr : find_asset(*g_app->context.assets, path);
  if (asset == nullptr) {
    finish_not_found(request);
    return;
  }
  auto bytes = decompress_asset(*asset);
  if (!bytes) {
    finish_not_found(request);
    return;
  }
  std::string* owned = new std::string(std::move(bytes).value());
  GBytes* data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  const std::string type(content_type_for(asset->path));
  // The content-security policy goes with the page itself.
  finish_with_bytes(request, data, type.c_str(),
                    type == "text/html" ? "Content-Security-Policy" : nullptr,
                    g_app->context.csp.c_str());
}

}  // namespace

void install_app_scheme(WebKitWebContext* context) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
  webkit_web_context_register_uri_scheme(context, "app", on_app_scheme, nullptr, nullptr);
}

}  // namespace vz::framework
