// The foreground window on X11: the window manager's _NET_ACTIVE_WINDOW, its title and the
// application it belongs to. All requests for one window are sent at once and their replies
// collected together, so a query costs two round trips.
#include "platform/active_window.h"

#include <unistd.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_naming.h"
#include "platform/window_title.h"
#include "platform/x11_session.h"
#include "platform/xcb_reply.h"

namespace vz::platform {
namespace {

// Enough for 254 UTF-16 units of UTF-8 text (at most 3 bytes each), in 32-bit units.
constexpr uint32_t kTextLongs = 256;

using x11::ask_property;
using x11::Property;

std::optional<uint32_t> cardinal(const Property& p) {
  const std::vector<uint32_t> v = p.longs();
  if (p.failed() || v.empty()) return std::nullopt;
  return v.front();
}

std::string title_text(const Property& net_name, const Property& name, xcb_atom_t utf8_string) {
  if (!net_name.bytes().empty() && net_name.type() == utf8_string) {
    return clean_window_title(net_name.bytes());
  }
  if (name.bytes().empty()) return {};
  // WM_NAME is Latin-1 when typed STRING; UTF8_STRING and COMPOUND_TEXT titles are read as
  // UTF-8 (their ASCII part is the same), anything invalid replaced.
  if (name.type() == XCB_ATOM_STRING) return clean_window_title(latin1_to_utf8(name.bytes()));
  return clean_window_title(name.bytes());
}

// WM_CLASS holds two NUL-terminated Latin-1 texts, the instance and then the class.
std::string window_class(const Property& wm_class) {
  const std::string_view v = wm_class.bytes();
  const std::size_t end = v.find('\0');
  if (end == std::string_view::npos) return {};
  std::string cls(v.substr(end + 1));
  if (const std::size_t nul = cls.find('\0'); nul != std::string::npos) cls.resize(nul);
  return clean_window_title(latin1_to_utf8(cls), SIZE_MAX);
}

// What the X server says about the foreground window; read under the connection's lock and
// turned into names after it is released.
struct WindowFacts {
  std::string title;
  std::string wm_class;
  std::optional<uint32_t> pid;
  std::string client_host;
};

std::optional<WindowFacts> foreground_facts() {
  std::optional<WindowFacts> facts;
  x11::with_session([&](x11::Session& s) {
    xcb_connection_t* c = s.connection();
    const xcb_atom_t active = s.atom("_NET_ACTIVE_WINDOW");
    const xcb_atom_t net_wm_name = s.atom("_NET_WM_NAME");
    const xcb_atom_t utf8_string = s.atom("UTF8_STRING");
    const xcb_atom_t net_wm_pid = s.atom("_NET_WM_PID");
    if (active == XCB_ATOM_NONE) return;

    const auto window_property =
        cardinal(Property(c, ask_property(c, s.root(), active, XCB_ATOM_WINDOW, 1)));
    if (!window_property || *window_property == XCB_WINDOW_NONE) return;
    const xcb_window_t window = *window_property;

    const auto net_name_cookie = ask_property(c, window, net_wm_name, utf8_string, kTextLongs);
    const auto name_cookie =
        ask_property(c, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, kTextLongs);
    const auto class_cookie =
        ask_property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kTextLongs);
    const auto pid_cookie = ask_property(c, window, net_wm_pid, XCB_ATOM_CARDINAL, 1);
    const auto machine_cookie =
        ask_property(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY, kTextLongs);
    // Every reply is collected, even after a failure, so none is left queued on the connection.
    const Property net_name(c, net_name_cookie);
    const Property name(c, name_cookie);
    const Property wm_class(c, class_cookie);
    const Property pid(c, pid_cookie);
    const Property machine(c, machine_cookie);
    // A window that vanished mid-query answers with errors: nothing can be said about it.
    if (net_name.failed() || name.failed() || wm_class.failed() || pid.failed() ||
        machine.failed()) {
      return;
    }

    facts =
        WindowFacts{title_text(net_name, name, utf8_string), window_class(wm_class), cardinal(pid),
                    std::string(machine.bytes().substr(0, machine.bytes().find('\0')))};
  });
  return facts;
}

}  // namespace

ActiveWindow active_window() {
  const std::optional<WindowFacts> facts = foreground_facts();
  if (!facts) return {"Unknown", ""};
  std::string app = window_application_name(facts->wm_class, facts->pid, facts->client_host);
  if (app.empty()) return {"Unknown", ""};
  return {std::move(app), facts->title};
}

}  // namespace vz::platform
