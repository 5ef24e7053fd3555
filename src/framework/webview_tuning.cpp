#include "framework/webview_tuning.h"

namespace vz::framework {

namespace {

// The web view marks its page hidden only when the window is minimised or unmapped; under a
// window manager that does not composite, the X server also says when the window cannot be seen
// at all, and the view is unmapped then (its size and place in the window stay).
gboolean on_window_visibility(GtkWidget*, GdkEventVisibility* event, gpointer view) {
  const bool covered = event->state == GDK_VISIBILITY_FULLY_OBSCURED;
  if (gtk_widget_get_child_visible(GTK_WIDGET(view)) == covered) {
    gtk_widget_set_child_visible(GTK_WIDGET(view), covered ? FALSE : TRUE);
  }
  return FALSE;
}

}  // namespace

void follow_window_occlusion(GtkWidget* window, GtkWidget* view) {
  gtk_widget_add_events(window, GDK_VISIBILITY_NOTIFY_MASK);
  g_signal_connect(window, "visibility-notify-event", G_CALLBACK(on_window_visibility), view);
}

}  // namespace vz::framework
