// The window "main": its web context, web view and GTK window, the navigation policy that keeps
// the view on the app's own pages, and the hand-over of the view to automation in test builds.
#include <filesystem>
#include <string>

#include "bridge/bridge_message.h"
#include "common/files.h"
#include "framework/app_state.h"
#include "framework/webview_tuning.h"
#include "platform/paths.h"

namespace vz::framework {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (uri != nullptr && bridge::is_app_page(g_app->page_prefix, uri)) {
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

void end_page() {
  for (const auto& plugin : g_app->plugins) plugin->page_ended();
}

// A new page begins: what the earlier one asked for is no longer waited for. Once it commits
// the earlier page is gone for good (its document sends nothing more), and what it alone was
// waiting for ends, so that the new page's first requests find every slot free.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) g_app->page_generation->fetch_add(1);
  if (event == WEBKIT_LOAD_COMMITTED) end_page();
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
  g_app->page_generation->fetch_add(1);
  end_page();
}

void on_view_close(WebKitWebView*, gpointer) {
  if (g_app->window != nullptr) gtk_widget_destroy(g_app->window);
}

#ifdef VZ_ENABLE_AUTOMATION
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer) { return g_app->view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "veraro-zuzova");
  webkit_application_info_set_version(info, 0, 2, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), nullptr);
}
#endif

#ifdef VZ_DANGEROUS_MEDIA_CERT_FROM_ENV
// Development and test builds only: the web view shows the fake media host's images, whose
// server certificate (VZ_DANGEROUS_MEDIA_CERT_FILE) no system authority signed. Never compiled
// into release builds.
void allow_fake_media_certificate(WebKitWebContext* context, const std::string& media_host) {
  const char* file = g_getenv("VZ_DANGEROUS_MEDIA_CERT_FILE");
  if (file == nullptr || *file == '\0') return;
  GError* error = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(file, &error);
  if (certificate == nullptr) {
    g_warning("the media host's certificate cannot be read: %s", error->message);
    g_error_free(error);
    return;
  }
  const std::string host = media_host.substr(0, media_host.rfind(':'));
  webkit_web_context_allow_tls_certificate_for_host(context, certificate, host.c_str());
  g_object_unref(certificate);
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

// WebKit's own data (local storage, databases) lives in the application data folder and its cache
// in the user's cache folder under the same name, never in folders named after the executable.
// Both are the user's alone: local storage holds what the console recorded and has not delivered
// yet (window titles among it), and the cache what the backend served. WebKit makes its folders
// readable by all and its files 0644, so its two folders are made 0700 before it starts: whatever
// it creates in them later is out of every other user's reach, the folder above being closed to
// them, whatever its own mode. What it made at earlier starts is brought to 0700 and 0600 here,
// before any of its processes runs. The process's umask stays as it is: it would narrow the files
// the program makes for the user elsewhere too (the reports in Downloads, the executable an update
// installs).
Result<WebKitWebsiteDataManager*> make_website_data(const AppState& app) {
  const std::string& identifier = app.context.config.identifier;
  auto data_dir = platform::app_data_dir(identifier);
  if (!data_dir) return std::move(data_dir).take_error();
  // A folder that cannot be made here is left to WebKit, which reports it in its own way.
  if (files::create_directories(*data_dir, 0700)) files::restrict_to_owner(*data_dir);
  const std::filesystem::path web_data = *data_dir / "webkit";
  const std::filesystem::path web_cache =
      std::filesystem::path(g_get_user_cache_dir()) / identifier / "webkit";
  // Earlier versions left WebKit's default, a folder named after the executable; its local
  // storage (the installation id, the remembered sign-in) moves over once.
  const std::filesystem::path old_data = std::filesystem::path(g_get_user_data_dir()) /
                                         (g_get_prgname() ? g_get_prgname() : "veraro-zuzova");
  std::error_code ec;
  if (old_data != *data_dir && std::filesystem::is_directory(old_data, ec) &&
      !std::filesystem::exists(web_data, ec)) {
    std::filesystem::rename(old_data, web_data, ec);
  }
  for (const std::filesystem::path& folder : {web_data, web_cache}) {
    if (!files::create_directories(folder, 0700)) continue;
    // The cache folder's parent is the program's own folder in the user's cache.
    files::restrict_tree_to_owner(folder == web_cache ? web_cache.parent_path() : folder);
  }
  return webkit_website_data_manager_new("base-data-directory", web_data.c_str(),
                                         "base-cache-directory", web_cache.c_str(), nullptr);
}

}  // namespace

Status create_window(AppState& app) {
  auto website_data = make_website_data(app);
  if (!website_data) return fail("the web context cannot be created: " + website_data.error());
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(*website_data);
  g_object_unref(*website_data);
  if (context == nullptr) return fail("the web context cannot be created");
  // One page, no back-forward list to keep warm: the smallest cache model fits.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  install_app_scheme(context);
#ifdef VZ_DANGEROUS_MEDIA_CERT_FROM_ENV
  allow_fake_media_certificate(context, app.context.config.media_api_host);
#endif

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
  Status bridge = install_bridge(content, app);
  if (!bridge) return bridge;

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
  g_signal_connect(app.view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(app.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   nullptr);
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

}  // namespace vz::framework
