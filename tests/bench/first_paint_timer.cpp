// Starts the program N times and reports the time from the process start to the first painted
// screen: the window "Veraro Zuzova" exists and its pixels are no longer one flat colour.
//   first_paint_timer <binary> [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the child the same
// environment, DISPLAY included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string window_name(xcb_connection_t* c, xcb_window_t w) {
  // The length limit counts 32-bit units, so up to 256 bytes of the name are read. Any property
  // type is accepted; a window without the property yields an empty name, as does a failed
  // request.
  auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  std::string name;
  if (reply) {
    name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
    free(reply);
  }
  return name;
}

// Depth-first search for a window with the given WM_NAME.
xcb_window_t find_window(xcb_connection_t* c, xcb_window_t root, const std::string& wanted) {
  auto cookie = xcb_query_tree(c, root);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, cookie, nullptr);
  // A window can vanish between being listed and being queried; the search then treats it as
  // having no children.
  if (!tree) return XCB_NONE;
  // The child list lies inside the reply, so `tree` must stay allocated until the loop, recursion
  // included, is done.
  xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  xcb_window_t found = XCB_NONE;
  for (int i = 0; i < count && found == XCB_NONE; ++i) {
    if (window_name(c, children[i]) == wanted) {
      found = children[i];
    } else {
      // Descending matters because a window manager may put the program's window inside a frame
      // window of its own.
      found = find_window(c, children[i], wanted);
    }
  }
  free(tree);
  return found;
}

// True when a band across the middle of the window holds more than one colour.
bool painted(xcb_connection_t* c, xcb_window_t w) {
  auto geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  // Each failure here means "not painted yet", so the caller simply polls again.
  if (!geometry) return false;
  const uint16_t width = geometry->width, height = geometry->height;
  free(geometry);
  if (width < 16 || height < 16) return false;
  // Reads the middle third at full width: for a window 900 pixels high, rows 300 to 599. The
  // server refuses the request while the window is not viewable, which gives a null reply.
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, static_cast<int16_t>(height / 3),
                              width, static_cast<uint16_t>(height / 3), ~0u);
  xcb_get_image_reply_t* image = xcb_get_image_reply(c, cookie, nullptr);
  if (!image) return false;
  const uint32_t* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
  const int n = xcb_get_image_data_length(image) / 4;
  bool varied = false;
  // The mask drops the top byte, which holds no colour, so a difference there alone does not count
  // as paint. The scan stops at the first pixel unlike pixel 0.
  for (int i = 1; i < n && !varied; ++i) varied = (pixels[i] & 0xffffff) != (pixels[0] & 0xffffff);
  free(image);
  return varied;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_paint_timer <binary> [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even when it fails, so the error has to be asked for.
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    char* child_argv[] = {argv[1], nullptr};
    pid_t pid = 0;
    // Taken before the spawn, so that process creation and loading are part of the measured time.
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[1], nullptr, nullptr, child_argv, environ) != 0) return 1;
    xcb_window_t window = XCB_NONE;
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
      // Once found, the window is kept, and later polls fetch only its pixels instead of walking
      // the whole tree.
      if (window == XCB_NONE) window = find_window(c, root, "Veraro Zuzova");
      if (window != XCB_NONE && painted(c, window)) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
      }
      // The result is as coarse as this pause plus the time of one probe.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The child is ended and reaped on success and on timeout alike, before `ms` is looked at.
    // Otherwise the next run could find the old window and report a time far too short.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (ms < 0) {
      std::fprintf(stderr, "run %d: no painted window within 20 s\n", run);
      return 1;
    }
    times.push_back(ms);
    std::printf("run %d: %.1f ms\n", run, ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Median, minimum and maximum are read by position and need the order. With 10 runs the median
  // is index 5, the upper of the two middle values.
  std::sort(times.begin(), times.end());
  std::printf("first paint: median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
              times[times.size() / 2], times.front(), times.back(), runs);
  xcb_disconnect(c);
  return 0;
}
