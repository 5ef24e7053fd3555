// The HTTP plugin's large reply bodies, held for the page to read once under the app scheme: the
// body goes to the web process as a stream of the one buffer it was read into, never as a copy
// inside the bridge's reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/reply_store.h"

namespace vz::framework {

// The path under the app scheme where held bodies are read, followed by the body's name.
inline constexpr std::string_view kReplyBodyPath = "/.vz-reply/";

// Holds `body` for the page and gives the path it reads it from; empty when it cannot be held.
// Any thread. A body the page does not read within a minute is dropped.
std::string hold_reply_body(HeldBody body);

// The held body of `path`, removed from the store; nothing when the path names none.
std::optional<HeldBody> take_reply_body(std::string_view path);

// Drops every body held (off the main thread): the page they were held for is gone. Any thread.
void drop_reply_bodies();

// Releases a body taken from the store off the main thread (with a trim of the allocator after a
// large one).
void release_reply_body(HeldBody body);

}  // namespace vz::framework
