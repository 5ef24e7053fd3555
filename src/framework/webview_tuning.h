// What the web view is told so that a program that stays open all day costs little while nobody
// looks at it.
#pragma once

#include <gtk/gtk.h>

namespace vz::framework {

// Once the window and its view exist: while the window is fully covered by other windows the
// view is taken off the screen, so that the page is hidden and stops drawing as it does when the
// window is minimised; it comes back as soon as any part of the window can be seen again.
void follow_window_occlusion(GtkWidget* window, GtkWidget* view);

}  // namespace vz::framework
