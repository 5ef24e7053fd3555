// Owning handles for xcb replies and window properties, shared by the X11 probes.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace vz::platform::x11 {

// A reply as xcb hands it over (malloc'ed), freed with the handle; empty when the request failed.
template <class T>
class Reply {
 public:
  Reply() = default;
  explicit Reply(T* reply) : p_(reply) {}
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  Reply(Reply&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Reply& operator=(Reply&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Reply() { std::free(p_); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// Asks for up to `longs` 32-bit units of a window property.
inline xcb_get_property_cookie_t ask_property(xcb_connection_t* c, xcb_window_t window,
                                              xcb_atom_t property, xcb_atom_t type,
                                              std::uint32_t longs = 4096) {
  return xcb_get_property(c, 0, window, property, type, 0, longs);
}

// The reply to a property request. An X error (the window is gone) is taken with the reply and
// freed, so none is left in the connection's event queue.
class Property {
 public:
  Property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    reply_ = Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
  }

  bool failed() const { return !reply_; }
  xcb_atom_t type() const { return reply_ ? reply_->type : xcb_atom_t{XCB_ATOM_NONE}; }
  std::uint8_t format() const { return reply_ ? reply_->format : std::uint8_t{0}; }

  // The value's bytes; empty when the property is not set.
  std::string_view bytes() const {
    if (type() == XCB_ATOM_NONE) return {};
    const int n = xcb_get_property_value_length(reply_.get());
    return {static_cast<const char*>(xcb_get_property_value(reply_.get())),
            static_cast<std::size_t>(n > 0 ? n : 0)};
  }

  // The value as 32-bit units; empty unless the property is of format 32.
  std::vector<std::uint32_t> longs() const {
    std::vector<std::uint32_t> out;
    if (format() != 32) return out;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply_.get()));
    out.assign(v, v + xcb_get_property_value_length(reply_.get()) / 4);
    return out;
  }

 private:
  Reply<xcb_get_property_reply_t> reply_;
};

}  // namespace vz::platform::x11
