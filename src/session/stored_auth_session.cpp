// The session file's JSON reader: a small recursive-descent reader rather than a general JSON
// library, because the form it accepts is narrow (duplicate keys, depth and trailing text are
// errors) and every error must say where it is without quoting the file's secrets.
#include "session/stored_auth_session.h"

#include <optional>

#include "common/utf8.h"

namespace vz::session {
namespace {

// Converts a session to JSON text and reads it back. parse_stored_auth_session checks the encoding
// of the whole text, then a Reader walks it once with a single position, pos_, that its methods
// share and move forward. read picks the object or the array form; the values it needs go through
// read_string_value, and the rest through skip_value, which checks their syntax and drops them.
// Each method starts at the current position, leaves it just past what it consumed, and returns
// the first error, which ends the read.
enum class Kind { string, number, boolean, null, array, object };

// These words appear in the "invalid type" errors, where an array is called a sequence and an
// object a map.
const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::string:
      return "string";
    case Kind::number:
      return "number";
    case Kind::boolean:
      return "boolean";
    case Kind::null:
      return "null";
    case Kind::array:
      return "sequence";
    case Kind::object:
      return "map";
  }
  return "value";
}

class Reader {
 public:
  // Keeps only a view, so the text must outlive the Reader; the session it returns owns its
  // strings.
  explicit Reader(std::string_view text) : text_(text) {}

  Result<StoredAuthSession> read() {
    skip_blanks();
    if (at_end()) return error("EOF while parsing a value");
    // A placeholder that lets both branches assign; the third branch returns instead.
    Result<StoredAuthSession> session = fail("");
    if (peek() == '{') {
      session = read_object();
    } else if (peek() == '[') {
      session = read_array();
    } else {
      const std::size_t start = pos_;
      // The value is read in full before the type error, so broken syntax is reported first: `12`
      // gives an invalid type, but `-` gives an invalid number. Depth 0 means that no container is
      // open yet.
      auto kind = skip_value(0);
      if (!kind) return std::move(kind).take_error();
      return error_at(start, std::string("invalid type: ") + kind_name(*kind) +
                                 ", expected an object with token and role or an array of two "
                                 "strings");
    }
    if (!session) return session;
    // Blanks, such as a final line feed, may follow the session; anything else is an error.
    skip_blanks();
    if (!at_end()) return error("trailing characters");
    return session;
  }

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  // Does no bounds check: callers must rule out at_end() first.
  char peek() const { return text_[pos_]; }

  void skip_blanks() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
      ++pos_;
    }
  }

  Error error(const std::string& what) const { return error_at(pos_, what); }

  Error error_at(std::size_t at, const std::string& what) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return fail(what + " at line " + std::to_string(line) + " column " + std::to_string(column));
  }

  // After an element of an object (`close` == '}') or a list (']'): true when another element
  // follows the comma, false once the container is closed.
  Result<bool> after_element(char close) {
    const bool object = close == '}';
    skip_blanks();
    if (at_end()) return error(object ? "EOF while parsing an object" : "EOF while parsing a list");
    // The closing mark is checked right after the comma so that `,}` is named a trailing comma. If
    // the text ends after the comma the answer is still true, and the caller's next read reports
    // the end.
    if (peek() == ',') {
      ++pos_;
      skip_blanks();
      if (!at_end() && peek() == close) return error("trailing comma");
      return true;
    }
    if (peek() == close) {
      ++pos_;
      return false;
    }
    return error(object ? "expected `,` or `}`" : "expected `,` or `]`");
  }

  Result<StoredAuthSession> read_object() {
    ++pos_;  // '{'
    // Optionals keep an absent field apart from one that is present with an empty string.
    std::optional<std::string> token, role;
    skip_blanks();
    if (!at_end() && peek() == '}') {
      ++pos_;
    } else {
      for (;;) {
        skip_blanks();
        if (at_end()) return error("EOF while parsing an object");
        if (peek() != '"') return error("key must be a string");
        // Remembered so that a duplicate is reported at its key and not at the colon or value
        // after it.
        const std::size_t key_at = pos_;
        auto key = read_string();
        if (!key) return std::move(key).take_error();
        skip_blanks();
        if (at_end()) return error("EOF while parsing an object");
        if (peek() != ':') return error("expected `:`");
        ++pos_;
        skip_blanks();
        // Stays null for an unknown key, whose value is then skipped. The comparison uses the
        // decoded key, so a key written with escapes matches too.
        std::optional<std::string>* field = nullptr;
        if (*key == "token") field = &token;
        if (*key == "role") field = &role;
        if (field != nullptr) {
          // Tested before the value is read, so a repeated key fails whatever its value is.
          if (field->has_value()) return error_at(key_at, "duplicate field `" + *key + "`");
          auto value = read_string_value();
          if (!value) return std::move(value).take_error();
          *field = std::move(value).value();
        } else {
          // Depth 1 counts the session object itself as already open.
          auto skipped = skip_value(1);
          if (!skipped) return std::move(skipped).take_error();
        }
        auto more = after_element('}');
        if (!more) return std::move(more).take_error();
        if (!*more) break;
      }
    }
    if (!token) return error_at(pos_ - 1, "missing field `token`");
    if (!role) return error_at(pos_ - 1, "missing field `role`");
    return StoredAuthSession{std::move(*token), std::move(*role)};
  }

  // The order is fixed: the first string is the token and the second the role.
  Result<StoredAuthSession> read_array() {
    ++pos_;  // '['
    std::string values[2];
    std::size_t count = 0;
    skip_blanks();
    if (!at_end() && peek() == ']') {
      ++pos_;
      return error_at(pos_ - 1, "invalid length 0, expected an array of two strings");
    }
    for (;;) {
      skip_blanks();
      // Only two slots exist, so later elements are skipped but still counted. `["a","b",3]` is
      // read to its end and reported as length 3, while a syntax error in the third element would
      // be reported instead.
      if (count < 2) {
        auto value = read_string_value();
        if (!value) return std::move(value).take_error();
        values[count] = std::move(value).value();
      } else {
        auto skipped = skip_value(1);
        if (!skipped) return std::move(skipped).take_error();
      }
      ++count;
      auto more = after_element(']');
      if (!more) return std::move(more).take_error();
      if (!*more) break;
    }
    if (count != 2) {
      return error_at(pos_ - 1, "invalid length " + std::to_string(count) +
                                    ", expected an array of two strings");
    }
    return StoredAuthSession{std::move(values[0]), std::move(values[1])};
  }

  // A value that must be a string; anything else is a type error at its start.
  Result<std::string> read_string_value() {
    if (at_end()) return error("EOF while parsing a value");
    if (peek() == '"') return read_string();
    const std::size_t start = pos_;
    // Reads the wrong value through to learn its kind; if it is malformed, that error is returned
    // in place of the type error.
    auto kind = skip_value(1);
    if (!kind) return std::move(kind).take_error();
    return error_at(start,
                    std::string("invalid type: ") + kind_name(*kind) + ", expected a string");
  }

  // Reads any value and tells its kind. `depth` counts the containers already open.
  Result<Kind> skip_value(int depth) {
    if (at_end()) return error("EOF while parsing a value");
    switch (peek()) {
      case '"': {
        auto s = read_string();
        if (!s) return std::move(s).take_error();
        return Kind::string;
      }
      case '{':
      case '[':
        return skip_container(depth);
      case 't':
        return literal("true", Kind::boolean);
      case 'f':
        return literal("false", Kind::boolean);
      case 'n':
        return literal("null", Kind::null);
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
        return error("expected value");
    }
  }

  Result<Kind> skip_container(int depth) {
    // Bounds the recursion, so deeply nested input cannot exhaust the stack. With kMaxNesting at
    // 128, depth 127 may open the 128th container and depth 128 fails. Inside a session object,
    // which counts as one, 127 more levels fit.
    if (depth + 1 > kMaxNesting) return error("recursion limit exceeded");
    const bool object = peek() == '{';
    const char close = object ? '}' : ']';
    ++pos_;
    skip_blanks();
    // An empty container is handled here because after_element expects an element to have been
    // read.
    if (!at_end() && peek() == close) {
      ++pos_;
      return object ? Kind::object : Kind::array;
    }
    for (;;) {
      skip_blanks();
      if (at_end())
        return error(object ? "EOF while parsing an object" : "EOF while parsing a list");
      if (object) {
        if (peek() != '"') return error("key must be a string");
        // Keys are checked as strings but not compared, so duplicates in a skipped object are
        // accepted.
        auto key = read_string();
        if (!key) return std::move(key).take_error();
        skip_blanks();
        if (at_end()) return error("EOF while parsing an object");
        if (peek() != ':') return error("expected `:`");
        ++pos_;
        skip_blanks();
      }
      auto value = skip_value(depth + 1);
      if (!value) return std::move(value).take_error();
      auto more = after_element(close);
      if (!more) return std::move(more).take_error();
      if (!*more) return object ? Kind::object : Kind::array;
    }
  }

  Result<Kind> literal(std::string_view word, Kind kind) {
    // substr shortens at the end of the text, so a cut-off `tru` simply fails to match. The
    // position has not moved, so the error points at the start of the word.
    if (text_.substr(pos_, word.size()) != word) return error("expected value");
    pos_ += word.size();
    return kind;
  }

  bool digit() const { return !at_end() && peek() >= '0' && peek() <= '9'; }

  // Checks the form without computing a value, so the size of a number does not matter.
  Result<Kind> number() {
    if (peek() == '-') ++pos_;
    if (!digit()) return error("invalid number");
    // A leading zero stands alone: for `01` only the 0 is consumed, and the 1 left over makes
    // after_element fail.
    if (peek() == '0') {
      ++pos_;
    } else {
      while (digit()) ++pos_;
    }
    if (!at_end() && peek() == '.') {
      ++pos_;
      // A point needs at least one digit after it, so `1.` is refused; the exponent below has the
      // same rule.
      if (!digit()) return error("invalid number");
      while (digit()) ++pos_;
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      ++pos_;
      if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
      if (!digit()) return error("invalid number");
      while (digit()) ++pos_;
    }
    return Kind::number;
  }

  Result<unsigned> hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_end()) return error("EOF while parsing a string");
      const char c = peek();
      unsigned digit_value;
      if (c >= '0' && c <= '9') {
        digit_value = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit_value = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit_value = c - 'A' + 10;
      } else {
        return error("invalid escape");
      }
      value = value * 16 + digit_value;
      ++pos_;
    }
    return value;
  }

  // A JSON string at pos_ (on its opening quote), escapes decoded.
  Result<std::string> read_string() {
    ++pos_;  // '"'
    std::string out;
    for (;;) {
      if (at_end()) return error("EOF while parsing a string");
      const unsigned char c = static_cast<unsigned char>(peek());
      // Only an unescaped quote gets here, because the escape branch below consumes the byte after
      // a backslash.
      if (c == '"') {
        ++pos_;
        return out;
      }
      if (c < 0x20)
        return error("control character (\\u0000-\\u001F) found while parsing a string");
      // A multi-byte character is copied whole, so its later bytes are not examined one at a time.
      if (c >= 0x80) {
        const utf8::Step step = utf8::decode(text_, pos_);
        if (!step.valid) return error("invalid UTF-8 in a string");
        out.append(text_.substr(pos_, step.length));
        pos_ += step.length;
        continue;
      }
      ++pos_;
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      // The text may end right after a backslash, and peek() must not run past it.
      if (at_end()) return error("EOF while parsing a string");
      const char e = peek();
      ++pos_;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out.push_back(e);
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          auto unit = hex4();
          if (!unit) return std::move(unit).take_error();
          char32_t cp = *unit;
          // A trailing surrogate is valid only as the second half of a pair, which is consumed
          // below, so one met here stands alone.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return error("lone trailing surrogate in hex escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u")
              return error("lone leading surrogate in hex escape");
            pos_ += 2;
            auto low = hex4();
            if (!low) return std::move(low).take_error();
            if (*low < 0xDC00 || *low > 0xDFFF) {
              return error("lone leading surrogate in hex escape");
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
          }
          utf8::append(out, cp);
          break;
        }
        default:
          return error("invalid escape");
      }
    }
  }

  std::string_view text_;
  // Offset of the next unread byte; it moves only forward.
  std::size_t pos_ = 0;
};

}  // namespace

// Used for both the saved file and the load reply, so a change of keys here alters both, and
// read_object must accept the new names.
Json stored_auth_session_json(const StoredAuthSession& session) {
  Json object = Json::object();
  object["token"] = session.token;
  object["role"] = session.role;
  return object;
}

Result<std::string> serialize_stored_auth_session(const StoredAuthSession& session) {
  try {
    return stored_auth_session_json(session).dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

Result<StoredAuthSession> parse_stored_auth_session(std::string_view text) {
  // Covers bytes anywhere in the text, also outside strings, and reports a byte offset, unlike the
  // line and column given by Reader.
  if (auto bad = utf8::first_invalid(text)) {
    return fail("invalid UTF-8 at byte " + std::to_string(*bad));
  }
  return Reader(text).read();
}

}  // namespace vz::session
