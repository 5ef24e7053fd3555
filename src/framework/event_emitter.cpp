// Events to the page and the application's folders, reachable from any thread.
#include <utility>

#include "framework/app_state.h"
#include "framework/main_loop.h"
#include "platform/paths.h"

namespace vz::framework {
namespace {

// Keeps only the identifier, fixed at construction; the view is looked up through g_app inside the
// posted task.
class HostAppHandle final : public AppHandle {
 public:
  explicit HostAppHandle(std::string identifier) : identifier_(std::move(identifier)) {}

  void emit(const std::string& event, const Json& payload) const override {
    // The payload becomes text on the calling thread, and the task owns copies of both strings, so
    // the caller's arguments need not outlive the call.
    post_to_main([event, text = to_compact_json(payload)] {
      // Tested when the task runs, since the view may be destroyed after the event was queued; the
      // event is then dropped.
      if (g_app == nullptr || g_app->view == nullptr) return;
      GVariantBuilder args;
      g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
      g_variant_builder_add(&args, "{sv}", "event", g_variant_new_string(event.c_str()));
      // Sent as JSON text that __emit parses, so {"a":1} travels as a string.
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

}  // namespace

AppHandlePtr make_app_handle(std::string identifier) {
  return std::make_shared<HostAppHandle>(std::move(identifier));
}

}  // namespace vz::framework
