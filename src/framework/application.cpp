// GTK 3 + WebKitGTK 4.1 in the place of the desktop framework. Everything here runs on the GTK
// main thread; other threads reach it only through post_to_main().
#include "framework/application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/bridge_script.h"
#include "framework/main_loop.h"
#include "framework/webview_tuning.h"
#include "platform/paths.h"

namespace vz::framework {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

namespace {

struct AppState {
  AppContext context;
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler handler = nullptr;
  AppHandlePtr handle;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;  // weak: cleared when the view is destroyed
  std::string page_prefix;        // "app://localhost/"
};

// The one application of the process; it lives until the process ends.
AppState* g_app = nullptr;

class HostAppHandle final : public AppHandle {
 public:
  explicit HostAppHandle(std::string identifier) : identifier_(std::move(identifier)) {}

  void emit(const std::string& event, const Json& payload) const override {
    post_to_main([event, text = to_compact_json(payload)] {
      if (g_app == nullptr || g_app->view == nullptr) return;
      GVariantBuilder args;
      g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
      g_variant_builder_add(&args, "{sv}", "event", g_variant_new_string(event.c_str()));
      g_variant_builder_add(&args, "{sv}", "payload", g_variant_new_string(text.c_str()));
      // The payload travels as an argument, never as script text.
      webkit_web_view_call_async_javascript_function(
          g_app->view, "if (window.__VZ_HOST__) window.__VZ_HOST__.__emit(event, payload);", -1,
          g_variant_builder_end(&args), nullptr, nullptr, nullptr, nullptr, nullptr);
    });
  }
  Result<std::filesystem::path> app_data_dir() const override {
    return platform::app_data_dir(identifier_);
  }
  Result<std::filesystem::path> download_dir() const override { return platform::download_dir(); }
  Result<std::filesystem::path> document_dir() const override { return platform::document_dir(); }

 private:
  std::string identifier_;
};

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

bool from_app_origin(const char* uri) {
  return uri != nullptr && g_app != nullptr &&
         std::string_view(uri).substr(0, g_app->page_prefix.size()) == g_app->page_prefix;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer) {
  try {
    ReplyChannel channel = make_reply_channel(reply, message);
    // Only the app's own page may call the host.
    if (g_app->view == nullptr || !from_app_origin(webkit_web_view_get_uri(g_app->view))) {
      channel.reject("IPC call refused: the sender is not the application's own origin");
      return TRUE;
    }
    if (!jsc_value_is_string(message)) {
      channel.reject("invalid IPC message");
      return TRUE;
    }
    char* raw = jsc_value_to_string(message);
    Json parsed = Json::parse(raw ? raw : "", nullptr, false);
    g_free(raw);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("name") ||
        !parsed["name"].is_string()) {
      channel.reject("invalid IPC message");
      return TRUE;
    }
    CommandCall call;
    call.name = parsed["name"].get<std::string>();
    if (parsed.contains("args")) call.args = std::move(parsed["args"]);
    else call.args = Json::object();
    call.app = g_app->handle;
    call.reply = std::move(channel);
    if (route_plugin_call(g_app->plugins, call)) return TRUE;
    if (g_app->handler != nullptr && g_app->handler(call)) return TRUE;
    call.reply.reject("Command " + call.name + " not found");
  } catch (...) {
    // Exceptions never cross into GLib; the reply, if still held, is released unanswered.
  }
  return TRUE;
}

void finish_not_found(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_app_scheme(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedAsset* asset =
      path == nullptr ? nullptr : find_asset(*g_app->context.assets, path);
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
  GBytes* data = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<std::string*>(p); },
                                            owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  const std::string type(content_type_for(asset->path));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  if (type == "text/html") {
    soup_message_headers_append(headers, "Content-Security-Policy", g_app->context.csp.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (from_app_origin(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void on_view_close(WebKitWebView*, gpointer) {
  if (g_app->window != nullptr) gtk_widget_destroy(g_app->window);
}

#ifdef VZ_ENABLE_AUTOMATION
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer) {
  return g_app->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "veraro-zuzova");
  webkit_application_info_set_version(info, 0, 2, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), nullptr);
}
#endif

void set_default_icon() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return;
  if (gdk_pixbuf_loader_write(loader, kWindowIconPng, kWindowIconPngSize, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
  }
  g_object_unref(loader);
}

Status create_window(AppState& app) {
  WebKitWebContext* context = webkit_web_context_new();
  if (context == nullptr) return fail("the web context cannot be created");
  // One page, no back-forward list to keep warm: the smallest cache model fits.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
  webkit_web_context_register_uri_scheme(context, "app", on_app_scheme, nullptr, nullptr);

  bool automation = false;
#ifdef VZ_ENABLE_AUTOMATION
  // WebKitWebDriver starts the program with this variable set.
  automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
#endif

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string pattern = app.page_prefix + "*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  g_signal_connect(content, "script-message-with-reply-received::vz",
                   G_CALLBACK(on_script_message), nullptr);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "vz",
                                                                              nullptr)) {
    return fail("the bridge cannot be registered");
  }

  WebKitSettings* settings = webkit_settings_new();
#ifdef VZ_DEVTOOLS
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#endif
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (automation) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

  GObject* object = G_OBJECT(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  if (object == nullptr) return fail("the web view cannot be created");
  app.view = WEBKIT_WEB_VIEW(object);
  g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&app.view));
  g_signal_connect(app.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(app.view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(app.view, "close", G_CALLBACK(on_view_close), nullptr);

  set_default_icon();
  app.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (app.window == nullptr) return fail("the window cannot be created");
  g_object_add_weak_pointer(G_OBJECT(app.window), reinterpret_cast<gpointer*>(&app.window));
  const WindowConfig& w = app.context.config.window;
  gtk_window_set_title(GTK_WINDOW(app.window), w.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(app.window), w.width, w.height);
  gtk_widget_set_name(app.window, w.label.c_str());
  g_signal_connect(app.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(app.window), GTK_WIDGET(app.view));

  follow_window_occlusion(app.window, GTK_WIDGET(app.view));
  webkit_web_view_load_uri(app.view, (app.page_prefix + w.url).c_str());
  gtk_widget_show_all(app.window);
  return ok_status();
}

}  // namespace

ApplicationBuilder& ApplicationBuilder::plugin(
    std::function<std::unique_ptr<Plugin>(const AppContext&)> factory) {
  plugin_factories_.push_back(std::move(factory));
  return *this;
}

ApplicationBuilder& ApplicationBuilder::invoke_handler(CommandHandler handler) {
  handler_ = handler;
  return *this;
}

Error ApplicationBuilder::run(AppContext context) {
  // The locale is the user's, except for numbers: nothing the host writes may depend on it.
  gtk_disable_setlocale();
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");

  g_app = new AppState();
  g_app->page_prefix = context.config.app_origin + "/";
  g_app->handle = std::make_shared<HostAppHandle>(context.config.identifier);
  g_app->context = std::move(context);
  g_app->plugins.push_back(make_app_plugin(g_app->context));
  for (auto& factory : plugin_factories_) {
    auto plugin = factory(g_app->context);
    if (!plugin) return fail("a plugin failed to initialise");
    g_app->plugins.push_back(std::move(plugin));
  }
  g_app->handler = handler_;
  Status created = create_window(*g_app);
  if (!created) return std::move(created).take_error();

  gtk_main();
  // The last window is gone: the process ends here, with the tasks still on the runtime.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace vz::framework
