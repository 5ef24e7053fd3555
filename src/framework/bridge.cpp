// The bridge: the page's messages decoded, checked and handed to the plugins or the command
// handler; the reply returned on the main thread, whichever thread answers.
#include <openssl/crypto.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "bridge/bridge_message.h"
#include "bridge/message_intake.h"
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

// What travels with a message while it is decoded and waits for its turn.
struct Sender {
  ReplyChannel channel;
  std::uint64_t page;
};

using Intake = bridge::MessageIntake<Sender>;

void route_call(Intake::Arrived arrived) noexcept;

// Calls reach the plugins and the commands in the order the page sent them. Main thread only.
Intake& intake() {
  // Leaked on purpose: a decode may still end on its lane as the process does.
  static auto* instance = new std::shared_ptr<Intake>(Intake::create(
      [](std::function<void()> task) { post_to_main(std::move(task)); }, route_call));
  return **instance;
}

// Hands a decoded message to the plugins or the command handler. Main thread.
void route_call(Intake::Arrived arrived) noexcept {
  try {
    Result<bridge::BridgeMessage>& decoded = arrived.decoded;
    ReplyChannel& channel = arrived.call.channel;
    const std::uint64_t page = arrived.call.page;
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
    // The text may hold a secret (the connector credential): zeroed before it is released. A
    // large one is decoded on the decode lane from this same buffer, which goes once it is
    // decoded.
    std::shared_ptr<char> text(raw, [length](char* p) {
      if (p != nullptr) OPENSSL_cleanse(p, length);
      g_free(p);
    });
    intake().receive(std::move(text), length, g_app->sender_key, Sender{std::move(channel), page});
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
