// The host's reading of what the page posts to the bridge, free of WebKit so that tests reach it:
// the sender's address test and the decoding of a message into a command name and its arguments.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.h"
#include "common/result.h"

namespace vz::bridge {

// A message larger than this is refused unread. The largest messages the UI sends are HTTP
// request bodies (a profile picture, base64) and report payloads, both far below it.
inline constexpr std::size_t kMaxMessageBytes = 64u * 1024 * 1024;
// Objects and arrays nested deeper than this are refused before they are parsed; the UI's
// deepest message (a report payload) nests six levels.
inline constexpr std::size_t kMaxMessageDepth = 64;

// Commands whose arguments hold a secret: their messages are parsed by a parser that zeroes
// every buffer it releases, and the command wipes the argument it takes.
inline constexpr std::string_view kSecretArgumentCommands[] = {
    "save_biometric_connector_credential"};

struct BridgeMessage {
  std::string name;
  Json args;  // an object when the message carried none
};

// The refusal of a message that does not carry the sender key.
inline constexpr std::string_view kSenderRefused =
    "IPC call refused: the sender is not the application's own page";

// Decodes `{"name": "...", "args": ..., "sender": "<key>"}`. The key is handed only to the page
// side of the bridge, which runs in the app's own top frame: a message without it came from
// somewhere else (a sub-frame, a page of another origin). Errors are the reply texts of the
// refusal.
Result<BridgeMessage> decode_message(std::string_view text, std::string_view sender_key);

// The deepest nesting of objects and arrays in a JSON text, strings skipped; stops counting once
// `limit` is passed and returns limit + 1.
std::size_t nesting_depth(std::string_view text, std::size_t limit);

// True when `uri` is a page of the application's own origin: it starts with `page_prefix`
// ("app://localhost/").
bool is_app_page(std::string_view page_prefix, std::string_view uri);

// Whether a request under the app scheme is the app's own page reading a reply body the host
// holds for it, from the request's Origin header and the page's mark (each absent or its value).
// WebKit names no frame in such a request, and a read of the page's own origin carries no Origin;
// so the page marks its reads with a header of its own, which no image, frame or form can carry,
// and which a script of any other origin (a sandboxed frame's "null" included) can send only with
// its Origin beside it.
bool is_own_page_read(std::string_view page_prefix, std::optional<std::string_view> origin,
                      std::optional<std::string_view> mark);

// The header of that mark, and its value.
inline constexpr char kHeldBodyMark[] = "X-VZ-Held-Body";
inline constexpr std::string_view kHeldBodyMarkValue = "read";

}  // namespace vz::bridge
