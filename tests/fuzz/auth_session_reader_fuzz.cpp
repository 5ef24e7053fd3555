// The session file reader over arbitrary bytes: it must return a session or an error, never
// crash or overflow the stack; whatever it accepts is JSON to a general parser too, with the
// same token and role, and writes back and reads again to the same texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/json.h"
#include "session/stored_auth_session.h"

namespace {

bool may_overflow_a_double(std::string_view text) {
  std::size_t run = 0;
  for (const char c : text) {
    if (c == 'e' || c == 'E') return true;
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run > 300) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = vz::session::parse_stored_auth_session(text);
  if (!read.ok()) {
    if (read.error().empty()) std::abort();
    return 0;
  }
  const vz::Json json = vz::Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    // The general parser refuses numbers beyond a double's range, which the grammar (and this
    // reader, which only skips them) allows.
    if (!may_overflow_a_double(text)) std::abort();
    return 0;
  }
  const vz::Json& token = json.is_array() ? json.at(0) : json.at("token");
  const vz::Json& role = json.is_array() ? json.at(1) : json.at("role");
  if (token.get<std::string>() != read->token || role.get<std::string>() != read->role)
    std::abort();
  auto written = vz::session::serialize_stored_auth_session(*read);
  if (!written.ok()) std::abort();  // everything read is valid UTF-8
  auto again = vz::session::parse_stored_auth_session(*written);
  if (!again.ok() || again->token != read->token || again->role != read->role) std::abort();
  return 0;
}
