// Idle time from MIT-SCREEN-SAVER: the server counts the milliseconds since the last input.
#include "platform/idle_time.h"

#include <xcb/screensaver.h>

#include <cstdlib>

#include "platform/x11_session.h"

namespace vz::platform {

std::optional<std::uint32_t> idle_milliseconds() {
  std::optional<std::uint32_t> idle;
  x11::with_session([&](x11::Session& s) {
    if (!s.has_screensaver()) return;
    xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
        s.connection(), xcb_screensaver_query_info(s.connection(), s.root()), nullptr);
    if (reply == nullptr) return;
    idle = reply->ms_since_user_input;
    std::free(reply);
  });
  return idle;
}

}  // namespace vz::platform
