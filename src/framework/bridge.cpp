// The bridge: the page's messages decoded, checked and handed to the plugins or the command
// handler; the reply returned on the main thread, whichever thread answers.
#include <openssl/crypto.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "bridge/bridge_message.h"
#include "bridge/call_order.h"
#include "common/runtime.h"
#include "framework/app_state.h"
#include "framework/bridge_script.h"
#include "framework/main_loop.h"

namespace vz::framework {
namespace {

std::string reply_message(bool ok, const std::string& text) {
  if (ok) return "{\"ok\":true,\"value\":" + text + "}";
  return "{\"ok\":false,\"error\":" + to_compact_json(Json(text)) + "}";
}

// Holds a reply of WebKit until the call is answered; released on the main thread.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
  PendingReply(WebKitScriptMessageReply* r, JSCContext* j)
      : reply(webkit_script_message_reply_ref(r)), js(JSC_CONTEXT(g_object_ref(j))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(js);
  }
  void answer(const std::string& message) {
    JSCValue* value = jsc_value_new_string(js, message.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
};

ReplyChannel make_reply_channel(WebKitScriptMessageReply* reply, JSCValue* message) {
  auto pending = std::shared_ptr<PendingReply>(
      new PendingReply(reply, jsc_value_get_context(message)), [](PendingReply* p) {
        if (g_main_context_is_owner(nullptr)) {
          delete p;
        } else {
          post_to_main([p] { delete p; });
        }
      });
  return ReplyChannel([pending](bool ok, std::string text) {
    std::string out = reply_message(ok, text);
    if (g_main_context_is_owner(nullptr)) {
      pending->answer(out);
    } else {
      post_to_main([pending, out = std::move(out)] { pending->answer(out); });
    }
  });
}

// Messages up to this size are decoded where they arrive; a larger one is decoded on a worker
// thread, so that no message holds the main loop (and every other call) for its parse.
constexpr std::size_t kDecodeInPlaceBytes = 256u * 1024;

// A message as it was decoded, waiting for its turn.
struct ArrivedCall {
  Result<bridge::BridgeMessage> decoded;
  ReplyChannel channel;
  std::uint64_t page;
};

// Calls reach the plugins and the commands in the order the page sent them. Main thread only.
bridge::CallOrder<ArrivedCall>& call_order() {
  static bridge::CallOrder<ArrivedCall> order;
  return order;
}

// Hands a decoded message to the plugins or the command handler. Main thread.
void route_call(ArrivedCall arrived) noexcept {
  try {
    Result<bridge::BridgeMessage>& decoded = arrived.decoded;
    ReplyChannel& channel = arrived.channel;
    const std::uint64_t page = arrived.page;
    if (!decoded) {
      channel.reject(decoded.error());
      return;
    }
    CommandCall call;
    call.name = std::move(decoded->name);
    call.args = std::move(decoded->args);
    call.app = g_app->handle;
    call.reply = std::move(channel);
    call.page_waits = [generation = g_app->page_generation, page] {
      return generation->load() == page;
    };
    if (route_plugin_call(g_app->plugins, call)) return;
    if (g_app->handler != nullptr && g_app->handler(call)) return;
    call.reply.reject("Command " + call.name + " not found");
  } catch (...) {
    // Exceptions never cross into GLib; the reply, if still held, is released unanswered.
  }
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer) {
  try {
    ReplyChannel channel = make_reply_channel(reply, message);
    // Only the app's own page may call the host.
    const char* uri = g_app->view == nullptr ? nullptr : webkit_web_view_get_uri(g_app->view);
    if (uri == nullptr || !bridge::is_app_page(g_app->page_prefix, uri)) {
      channel.reject("IPC call refused: the sender is not the application's own origin");
      return TRUE;
    }
    if (!jsc_value_is_string(message)) {
      channel.reject("invalid IPC message");
      return TRUE;
    }
    const std::uint64_t page = g_app->page_generation->load();
    // Read with its length, not up to its first NUL byte: a text that goes on after one is
    // refused by the reader, not cut short.
    gsize length = 0;
    GBytes* bytes = jsc_value_to_string_as_bytes(message);
    char* raw =
        bytes == nullptr ? nullptr : static_cast<char*>(g_bytes_unref_to_data(bytes, &length));
    const std::string_view view(raw == nullptr ? "" : raw, raw == nullptr ? 0 : length);
    // The text may hold a secret (the connector credential): zeroed before it is released. A
    // large one is decoded on a worker from this same buffer, which goes once it is decoded.
    std::shared_ptr<char> text(raw, [length](char* p) {
      if (p != nullptr) OPENSSL_cleanse(p, length);
      g_free(p);
    });
    if (length <= kDecodeInPlaceBytes || length > bridge::kMaxMessageBytes) {
      auto decoded = bridge::decode_message(view, g_app->sender_key);
      text.reset();
      call_order().ready(call_order().arrive(),
                         ArrivedCall{std::move(decoded), std::move(channel), page}, route_call);
      return TRUE;
    }
    // Decoded on a worker; the calls sent after it wait until it is routed. Its turn is given up
    // whatever happens, or no later call would ever be routed.
    auto arrived = std::make_shared<ArrivedCall>(
        ArrivedCall{fail("invalid IPC message"), std::move(channel), page});
    const auto turn = call_order().arrive();
    try {
      runtime::spawn(
          [text = std::move(text), view, key = g_app->sender_key, arrived, turn]() mutable {
            try {
              arrived->decoded = bridge::decode_message(view, key);
            } catch (...) {
              // Refused as invalid.
            }
            text.reset();
            post_to_main(
                [arrived, turn] { call_order().ready(turn, std::move(*arrived), route_call); });
          });
    } catch (...) {
      call_order().ready(turn, std::move(*arrived), route_call);
    }
  } catch (...) {
    // Exceptions never cross into GLib; the reply, if still held, is released unanswered.
  }
  return TRUE;
}

// 256 random bits as hex, new for every start.
std::string random_key() {
  std::random_device device;
  std::string key;
  for (int i = 0; i < 8; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    key += part;
  }
  return key;
}

}  // namespace

Status install_bridge(WebKitUserContentManager* content, AppState& app) {
  app.sender_key = random_key();
  std::string source(kBridgeScript);
  const std::size_t mark = source.find(kSenderKeyMark);
  if (mark == std::string::npos) return fail("the bridge script has no place for its key");
  source.replace(mark, std::string_view(kSenderKeyMark).size(), app.sender_key);
  const std::string pattern = app.page_prefix + "*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_signal_connect(content, "script-message-with-reply-received::vz", G_CALLBACK(on_script_message),
                   nullptr);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "vz",
                                                                              nullptr)) {
    return fail("the bridge cannot be registered");
  }
  return ok_status();
}

}  // namespace vz::framework
