// A private X server for one test executable: Xvfb on a free display of the tests' range,
// optionally with openbox managing its windows, plus small xcb helpers to put known pixels and
// windows on it. Private, so changing its monitors cannot disturb other tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vz::testing {

inline pid_t spawn_quiet(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline int run_quiet(std::vector<std::string> args) {
  const pid_t pid = spawn_quiet(std::move(args));
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class XServer {
 public:
  // Starts Xvfb (-noreset keeps RandR monitors after the xrandr client leaves) on the first free
  // display from VZ_TEST_DISPLAY (90 by default) up, the range the rest of the tests take theirs
  // from, and points DISPLAY at it. False when Xvfb is missing or no display comes up.
  bool start(const std::string& screen, bool window_manager) {
    const int first = first_display();
    for (int number = first; number <= first + kDisplaysTried && xvfb_ < 0; ++number) {
      if (taken(number)) continue;
      if (!try_display(number, screen)) break;
    }
    if (xvfb_ < 0) return false;
    setenv("DISPLAY", display_.c_str(), 1);
    if (window_manager) {
      openbox_ = spawn_quiet({"openbox"});
      if (openbox_ < 0 || !wait_for_window_manager()) return false;
    }
    return true;
  }

  ~XServer() {
    for (pid_t* pid : {&openbox_, &xvfb_}) {
      if (*pid > 0) {
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
      }
    }
  }

  const std::string& display() const { return display_; }

 private:
  static constexpr int kDisplaysTried = 200;

  static int first_display() {
    const char* setting = std::getenv("VZ_TEST_DISPLAY");
    if (setting == nullptr || *setting == '\0') return 90;
    char* end = nullptr;
    const long number = std::strtol(setting, &end, 10);
    return *end == '\0' && number >= 0 && number < 60000 ? static_cast<int>(number) : 90;
  }

  static std::string lock_file(int number) { return "/tmp/.X" + std::to_string(number) + "-lock"; }

  static bool taken(int number) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return access(socket.c_str(), F_OK) == 0 || access(lock_file(number).c_str(), F_OK) == 0;
  }

  // The process named in the display's lock file, or -1.
  static pid_t lock_owner(int number) {
    const int fd = open(lock_file(number).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[16] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    return n > 0 ? static_cast<pid_t>(std::strtol(text, nullptr, 10)) : -1;
  }

  // Starts Xvfb on `number`. Several test processes may try one number at once: Xvfb's lock file
  // settles it (a server that finds the lock held exits at once), so the display is ours once the
  // lock names our server and the server answers. False only when Xvfb cannot be started at all.
  bool try_display(int number, const std::string& screen) {
    const std::string name = ":" + std::to_string(number);
    const pid_t pid =
        spawn_quiet({"Xvfb", name, "-screen", "0", screen + "x24", "-noreset", "-nolisten", "tcp"});
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return true;  // taken: the caller tries the next
      if (lock_owner(number) == pid) {
        xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
        const bool answers = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        if (answers) {
          xvfb_ = pid;
          display_ = name;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return true;
  }

  bool wait_for_window_manager() {
    // openbox is ready once it publishes _NET_SUPPORTING_WM_CHECK and, at the end of its
    // start-up, _NET_CLIENT_LIST on the root; a window mapped before that can go unmanaged.
    for (int i = 0; i < 200; ++i) {
      xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
      bool ready = false;
      if (!xcb_connection_has_error(c)) {
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        ready = true;
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"}) {
          auto* atom = xcb_intern_atom_reply(
              c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
              nullptr);
          bool present = false;
          if (atom && atom->atom != XCB_ATOM_NONE) {
            auto* prop = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            present = prop && prop->type == XCB_ATOM_WINDOW;
            free(prop);
          }
          free(atom);
          ready = ready && present;
        }
      }
      xcb_disconnect(c);
      if (ready) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  pid_t xvfb_ = -1;
  pid_t openbox_ = -1;
  std::string display_;
};

// One client connection that draws: windows of a solid colour or of a given RGB picture.
class Painter {
 public:
  Painter() : c_(xcb_connect(nullptr, nullptr)) {
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~Painter() { xcb_disconnect(c_); }
  bool ok() const { return !xcb_connection_has_error(c_); }
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return screen_->root; }

  // An unmanaged (override-redirect) window, or a managed one the window manager frames.
  xcb_window_t window(int x, int y, int w, int h, std::uint32_t rgb, bool managed = false) {
    const xcb_window_t id = xcb_generate_id(c_);
    const std::uint32_t values[] = {rgb, managed ? 0u : 1u};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, screen_->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    return id;
  }

  // Gives `window` (or the root) a background picture of `rgb` (w × h × 3 bytes).
  void picture(xcb_window_t window, int w, int h, const std::vector<std::uint8_t>& rgb) {
    const xcb_pixmap_t pixmap = xcb_generate_id(c_);
    xcb_create_pixmap(c_, screen_->root_depth, pixmap, screen_->root, static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h));
    const xcb_gcontext_t gc = xcb_generate_id(c_);
    xcb_create_gc(c_, gc, pixmap, 0, nullptr);
    const int band = std::max(1, 200000 / (w * 4));
    std::vector<std::uint8_t> bgrx;
    for (int y0 = 0; y0 < h; y0 += band) {
      const int rows = std::min(band, h - y0);
      bgrx.assign(static_cast<std::size_t>(w) * rows * 4, 0);
      for (int i = 0; i < w * rows; ++i) {
        const std::size_t s = (static_cast<std::size_t>(y0) * w + i) * 3;
        bgrx[i * 4] = rgb[s + 2];
        bgrx[i * 4 + 1] = rgb[s + 1];
        bgrx[i * 4 + 2] = rgb[s];
      }
      xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(w),
                    static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y0), 0,
                    screen_->root_depth, static_cast<std::uint32_t>(bgrx.size()), bgrx.data());
    }
    xcb_change_window_attributes(c_, window, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c_, 0, window, 0, 0, 0, 0);
    xcb_free_gc(c_, gc);
    xcb_free_pixmap(c_, pixmap);
  }

  void text_property(xcb_window_t w, const char* property, const char* type,
                     const std::string& value) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom(property), atom(type), 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
  }

  xcb_atom_t atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return a;
  }

  void map(xcb_window_t w) { xcb_map_window(c_, w); }

  // Waits until the server has handled everything sent so far.
  void sync() {
    xcb_flush(c_);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }

 private:
  xcb_connection_t* c_;
  xcb_screen_t* screen_;
};

}  // namespace vz::testing
