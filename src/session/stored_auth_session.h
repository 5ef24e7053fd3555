// StoredAuthSession: the remembered sign-in (token and role) and its JSON form, written compact
// and read by a strict reader that tells what is wrong and where.
#pragma once

#include <string>
#include <string_view>

#include "common/json.h"
#include "common/result.h"

namespace vz::session {

struct StoredAuthSession {
  std::string token;
  std::string role;
};

// The deepest nesting the reader accepts; it bounds the values it skips.
inline constexpr int kMaxNesting = 128;

// {"token":...,"role":...}, compact. Fails only when a text is not valid UTF-8.
Result<std::string> serialize_stored_auth_session(const StoredAuthSession& session);

// The JSON object of the reply, `token` first.
Json stored_auth_session_json(const StoredAuthSession& session);

// Reads an object with the keys `token` and `role` (any order, each once, both strings; other
// keys skipped) or an array of exactly two strings, with blanks around it and nothing after it.
// The error names the problem and its line and column; it never quotes a value of the file.
Result<StoredAuthSession> parse_stored_auth_session(std::string_view text);

}  // namespace vz::session
