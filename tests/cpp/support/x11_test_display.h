// Windows for the probe tests, made on a connection of their own: titles, class and pid as a
// test needs them, activation through the window manager, destruction at will.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace vz::testing {

class TestDisplay {
 public:
  TestDisplay() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    ok_ = true;
  }
  ~TestDisplay() { xcb_disconnect(connection_); }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  bool ok() const { return ok_; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }

  xcb_atom_t atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
  }

  // What a window carries; each property is set only when given.
  struct WindowProps {
    std::optional<std::string> net_wm_name;  // UTF8_STRING
    std::optional<std::string> wm_name;      // STRING (Latin-1)
    std::optional<std::string> instance, wm_class;
    std::optional<uint32_t> pid;

    WindowProps& title(std::string t) {
      net_wm_name = std::move(t);
      return *this;
    }
    WindowProps& legacy_title(std::string t) {
      wm_name = std::move(t);
      return *this;
    }
    WindowProps& klass(std::string c, std::string i = "vz-test") {
      wm_class = std::move(c);
      instance = std::move(i);
      return *this;
    }
    WindowProps& process(uint32_t p) {
      pid = p;
      return *this;
    }
  };

  xcb_window_t create(const WindowProps& props) {
    const xcb_window_t w = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, w, root_, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (props.net_wm_name) {
      set(w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, *props.net_wm_name);
    }
    if (props.wm_name) set(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, *props.wm_name);
    if (props.wm_class) {
      std::string value = props.instance.value_or("vz-test");
      value.push_back('\0');
      value += *props.wm_class;
      value.push_back('\0');
      set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, value);
    }
    if (props.pid) {
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"),
                          XCB_ATOM_CARDINAL, 32, 1, &*props.pid);
    }
    xcb_map_window(connection_, w);
    xcb_flush(connection_);
    return w;
  }

  // Asks the window manager to make `w` the active window, as a pager would.
  void activate(xcb_window_t w) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // source: pager
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

  // Points the root's _NET_ACTIVE_WINDOW at `w` directly, whatever the window manager thinks.
  void force_active_property(xcb_window_t w) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"),
                        XCB_ATOM_WINDOW, 32, 1, &w);
    xcb_flush(connection_);
  }

  void destroy(xcb_window_t w) {
    xcb_destroy_window(connection_, w);
    xcb_flush(connection_);
  }

  // Waits until every request so far has been handled by the server.
  void sync() {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

 private:
  void set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format,
           const std::string& value) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, w, property, type, format,
                        static_cast<uint32_t>(value.size()), value.data());
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  bool ok_ = false;
};

// Polls `done` every 20 ms until it holds or `limit` passes.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

}  // namespace vz::testing
