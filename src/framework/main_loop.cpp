/*
 * Queues a heap-held task on GLib's default main context, to run once.
 */
#include "framework/main_loop.h"

#include <glib.h>

namespace vz::framework {

void post_to_main(std::function<void()> task) {
  auto* closure = new std::function<void()>(std::move(task));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(data))();
        } catch (...) {
          // Nothing may unwind into GLib.
        }
        // Removing the source triggers the destroy notify below, which frees the closure.
        return G_SOURCE_REMOVE;
      },
      closure, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace vz::framework
