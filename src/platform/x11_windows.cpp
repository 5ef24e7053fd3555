// _NET_CLIENT_LIST and the properties of each client, all requests of one round sent before
// any reply is read. A client that vanishes mid-query answers with errors and is left out.
#include "platform/x11_windows.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/window_naming.h"
#include "platform/window_title.h"
#include "platform/xcb_reply.h"

namespace vz::platform {
namespace {

constexpr std::uint32_t kIconicState = 3;  // ICCCM WM_STATE

struct Connection {
  xcb_connection_t* c = nullptr;
  ~Connection() {
    if (c) xcb_disconnect(c);
  }
};

using x11::Property;
using x11::Reply;

xcb_atom_t intern(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)};
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_get_property_cookie_t ask(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                              xcb_atom_t type) {
  return x11::ask_property(c, w, property, type);
}

struct Atoms {
  xcb_atom_t client_list, wm_name, utf8, wm_state_ewmh, hidden, frame, wm_state, pid;
};

// The same naming as the foreground-window probe: the desktop entry's name for the window's
// class, else the class, else the executable of a local client, else "Unknown".
std::string application_name(std::string_view wm_class_property,
                             const std::vector<std::uint32_t>& pid,
                             std::string_view client_machine) {
  const std::size_t nul = wm_class_property.find('\0');
  std::string cls;
  if (nul != std::string_view::npos) {
    std::string_view rest = wm_class_property.substr(nul + 1);
    rest = rest.substr(0, rest.find('\0'));
    cls = clean_window_title(latin1_to_utf8(rest), SIZE_MAX);
  }
  const std::string_view machine = client_machine.substr(0, client_machine.find('\0'));
  std::optional<std::uint32_t> first_pid;
  if (!pid.empty()) first_pid = pid[0];
  std::string app = window_application_name(cls, first_pid, machine);
  return app.empty() ? "Unknown" : app;
}

}  // namespace

Result<std::vector<TopLevelWindow>> list_top_level_windows() {
  Connection conn;
  int screen_number = 0;
  conn.c = xcb_connect(nullptr, &screen_number);
  xcb_connection_t* c = conn.c;
  if (xcb_connection_has_error(c)) return fail("cannot open the X display");
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number && it.rem; ++i) xcb_screen_next(&it);
  if (!it.rem) return fail("the X display has no such screen");
  const xcb_window_t root = it.data->root;

  auto atom = [&](const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  };
  auto c1 = atom("_NET_CLIENT_LIST"), c2 = atom("_NET_WM_NAME"), c3 = atom("UTF8_STRING"),
       c4 = atom("_NET_WM_STATE"), c5 = atom("_NET_WM_STATE_HIDDEN"),
       c6 = atom("_NET_FRAME_EXTENTS"), c7 = atom("WM_STATE"), c8 = atom("_NET_WM_PID");
  const Atoms a{intern(c, c1), intern(c, c2), intern(c, c3), intern(c, c4),
                intern(c, c5), intern(c, c6), intern(c, c7), intern(c, c8)};
  if (a.client_list == XCB_ATOM_NONE) return fail("the X server interned no atoms");

  Property list(c, x11::ask_property(c, root, a.client_list, XCB_ATOM_WINDOW, 1u << 16));
  if (list.type() != XCB_ATOM_WINDOW || list.format() != 32) {
    return fail("the window manager publishes no _NET_CLIENT_LIST");
  }
  const std::vector<std::uint32_t> clients = list.longs();

  struct Pending {
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_property_cookie_t wm_class, net_name, name, net_state, frame, state, pid, machine;
  };
  std::vector<Pending> pending;
  pending.reserve(clients.size());
  for (xcb_window_t w : clients) {
    pending.push_back(
        {xcb_get_window_attributes(c, w), xcb_get_geometry(c, w),
         xcb_translate_coordinates(c, w, root, 0, 0), ask(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
         ask(c, w, a.wm_name, a.utf8), ask(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY),
         ask(c, w, a.wm_state_ewmh, XCB_ATOM_ATOM), ask(c, w, a.frame, XCB_ATOM_CARDINAL),
         ask(c, w, a.wm_state, a.wm_state), ask(c, w, a.pid, XCB_ATOM_CARDINAL),
         ask(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY)});
  }

  std::vector<TopLevelWindow> out;
  for (const Pending& p : pending) {
    // Every reply is collected, even of a window already known to be gone, so none is left
    // queued on the connection.
    Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, p.attributes, nullptr)};
    Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, p.geometry, nullptr)};
    Reply<xcb_translate_coordinates_reply_t> position{
        xcb_translate_coordinates_reply(c, p.position, nullptr)};
    Property wm_class(c, p.wm_class), net_name(c, p.net_name), name(c, p.name),
        net_state(c, p.net_state), frame(c, p.frame), state(c, p.state), pid(c, p.pid),
        machine(c, p.machine);
    if (!attributes || !geometry || !position) continue;

    TopLevelWindow w;
    w.app_name = application_name(wm_class.bytes(), pid.longs(), machine.bytes());

    // Titles are matched whole, never cut: a keyword far into a long title still counts.
    if (!net_name.bytes().empty()) {
      w.title = clean_window_title(net_name.bytes(), SIZE_MAX);
    } else if (name.type() == XCB_ATOM_STRING) {
      w.title = clean_window_title(latin1_to_utf8(name.bytes()), SIZE_MAX);
    } else {
      w.title = clean_window_title(name.bytes(), SIZE_MAX);
    }

    // The frame the window manager draws around the client belongs to the window (its title bar
    // shows the title too).
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    if (const auto e = frame.longs(); e.size() >= 4) {
      left = e[0], right = e[1], top = e[2], bottom = e[3];
    }
    w.x = position->dst_x - static_cast<std::int32_t>(left);
    w.y = position->dst_y - static_cast<std::int32_t>(top);
    w.width = std::uint32_t{geometry->width} + left + right;
    w.height = std::uint32_t{geometry->height} + top + bottom;

    bool hidden = attributes->map_state != XCB_MAP_STATE_VIEWABLE;
    for (std::uint32_t s : net_state.longs()) hidden = hidden || s == a.hidden;
    if (const auto s = state.longs(); !s.empty() && s[0] == kIconicState) hidden = true;
    w.minimized = hidden;
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace vz::platform
