// One lazily opened xcb connection behind a mutex, reopened after the server went away.
#include "platform/x11_session.h"

#include <xcb/screensaver.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace vz::platform::x11 {
namespace {

std::mutex& session_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Lives until the process ends; a broken connection is replaced on the next call.
std::unique_ptr<Session>& current() {
  static std::unique_ptr<Session> session;
  return session;
}

std::unique_ptr<Session> open_session() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return nullptr;
  int screen_number = 0;
  xcb_connection_t* c = xcb_connect(display, &screen_number);
  if (xcb_connection_has_error(c) != 0) {
    xcb_disconnect(c);
    return nullptr;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen_number && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) {
    xcb_disconnect(c);
    return nullptr;
  }
  return std::make_unique<Session>(c, it.data->root);
}

}  // namespace

Session::~Session() { xcb_disconnect(connection_); }

xcb_atom_t Session::atom(const std::string& name) {
  auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection_,
      xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  atoms_.emplace(name, atom);
  return atom;
}

bool Session::has_screensaver() {
  if (screensaver_ < 0) {
    const xcb_query_extension_reply_t* ext =
        xcb_get_extension_data(connection_, &xcb_screensaver_id);
    screensaver_ = ext != nullptr && ext->present ? 1 : 0;
  }
  return screensaver_ == 1;
}

bool with_session(const std::function<void(Session&)>& body) {
  std::lock_guard lock(session_mutex());
  std::unique_ptr<Session>& session = current();
  if (session && session->broken()) session.reset();
  if (!session) session = open_session();
  if (!session) return false;
  body(*session);
  return true;
}

}  // namespace vz::platform::x11
