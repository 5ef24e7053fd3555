// The host's own connection to the X server, shared by the idle and foreground-window probes.
// xcb hands every X error back with the reply it belongs to, so a window that vanishes mid-query
// is an ordinary failed reply, never a fatal error handler.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <string>

namespace vz::platform::x11 {

class Session {
 public:
  Session(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }
  bool broken() const { return xcb_connection_has_error(connection_) != 0; }

  // The atom of `name`, interned once per connection; XCB_ATOM_NONE when the server refuses.
  xcb_atom_t atom(const std::string& name);
  // Whether the server offers MIT-SCREEN-SAVER (asked once per connection).
  bool has_screensaver();

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::map<std::string, xcb_atom_t> atoms_;
  int screensaver_ = -1;  // unknown until asked
};

// Runs `body` with the process's session, holding its lock, so the probes may be called from any
// thread. The connection is opened on first use and again after the old one broke (the server
// restarted). False, with `body` not run, when no X display can be reached.
bool with_session(const std::function<void(Session&)>& body);

}  // namespace vz::platform::x11
