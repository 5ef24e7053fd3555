// GTK 3 + WebKitGTK 4.1 in the place of the desktop framework. Everything here runs on the GTK
// main thread; other threads reach it only through post_to_main().
#include "framework/application.h"

#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "common/runtime.h"
#include "framework/app_state.h"

namespace vz::framework {
namespace {

// A file write takes milliseconds; a disk that does not answer must not keep the process alive.
constexpr std::chrono::seconds kFileTasksAtExit{10};

}  // namespace

AppState* g_app = nullptr;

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
  // The window's class (WM_CLASS) names the desktop entry, so the desktop shows its icon. GTK
  // derives the class from the program name while it starts; it is set again after that.
  g_set_prgname(VZ_WINDOW_CLASS);
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  gdk_set_program_class(VZ_WINDOW_CLASS);

  g_app = new AppState();
  g_app->page_prefix = context.config.app_origin + "/";
  g_app->handle = make_app_handle(context.config.identifier);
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
  // The last window is gone: the process ends here, with the tasks still on the runtime, once the
  // session file's writes and removals already asked for are done (a sign-out just before the
  // window closed). Keyring calls are not waited for: one may hang for good.
  runtime::finish_file_tasks(kFileTasksAtExit);
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace vz::framework
