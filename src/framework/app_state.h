// The one application of the process, shared by the rooms of the framework layer: the event
// emitter, the bridge, the app scheme and the window. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_context.h"
#include "framework/application.h"
#include "framework/plugins.h"

namespace vz::framework {

struct AppState {
  AppContext context;
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler handler = nullptr;
  AppHandlePtr handle;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;  // weak: cleared when the view is destroyed
  std::string page_prefix;        // "app://localhost/"
  std::string sender_key;         // the page side of the bridge sends it with every message
  // Counts the pages the view has begun to load: a call made by an earlier page is no longer
  // waited for. Read from worker threads.
  std::shared_ptr<std::atomic<std::uint64_t>> page_generation =
      std::make_shared<std::atomic<std::uint64_t>>(0);
};

// Set once before the window is made; it lives until the process ends.
extern AppState* g_app;

// The application handle given to every command: events to the page, the known folders.
AppHandlePtr make_app_handle(std::string identifier);

// Registers the bridge's message handler and injects the page side of the bridge into the app's
// top frame.
// Chooses the sender key.
Status install_bridge(WebKitUserContentManager* content, AppState& app);

// Serves the embedded assets under the app scheme.
void install_app_scheme(WebKitWebContext* context);

// Creates the web context, the web view and the window "main", and loads the first page.
Status create_window(AppState& app);

}  // namespace vz::framework
