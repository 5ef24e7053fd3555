#include "bridge/bridge_message.h"

#include <cstdint>

#include "common/json_reader.h"
#include "common/secure_bytes.h"

namespace vz::bridge {

static_assert(kMaxMessageDepth == kMaxJsonDepth, "the reader's bound is the bridge's");

std::size_t nesting_depth(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          if (deepest > limit) return limit + 1;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

namespace {

// Compares in time independent of where the texts differ.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// JSON whose every buffer, the parser's own included, is zeroed when it is released.
using WipingJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, WipingString, bool,
                                        std::int64_t, std::uint64_t, double, WipingAllocator>;

Json plain_copy(const WipingJson& value) {
  switch (value.type()) {
    case WipingJson::value_t::object: {
      // Keys are unique already: appended in order, without the search of an insert.
      Json out = Json::object();
      auto& members = *out.get_ptr<Json::object_t*>();
      members.reserve(value.size());
      for (auto it = value.begin(); it != value.end(); ++it) {
        members.emplace_back(std::string(it.key().data(), it.key().size()), plain_copy(it.value()));
      }
      return out;
    }
    case WipingJson::value_t::array: {
      Json out = Json::array();
      for (const WipingJson& item : value) out.push_back(plain_copy(item));
      return out;
    }
    case WipingJson::value_t::string: {
      const auto& text = value.get_ref<const WipingString&>();
      return Json(std::string(text.data(), text.size()));
    }
    case WipingJson::value_t::boolean:
      return Json(value.get<bool>());
    case WipingJson::value_t::number_integer:
      return Json(value.get<std::int64_t>());
    case WipingJson::value_t::number_unsigned:
      return Json(value.get<std::uint64_t>());
    case WipingJson::value_t::number_float:
      return Json(value.get<double>());
    default:
      return Json(nullptr);
  }
}

// The page's bridge writes the name first. A message of a command whose argument is a secret is
// parsed so that no buffer of the parse keeps a copy of it once released.
bool carries_secret(std::string_view text) {
  for (std::string_view name : kSecretArgumentCommands) {
    const std::string head = "{\"name\":\"" + std::string(name) + "\"";
    if (text.substr(0, head.size()) == head) return true;
  }
  return false;
}

bool is_secret_command(std::string_view name) {
  for (std::string_view secret : kSecretArgumentCommands) {
    if (name == secret) return true;
  }
  return false;
}

// A repeated key at the top is refused: the reader would keep the last "name" while the choice of
// the parse was made on the first, and a secret's message could then be read by the plain parse.
// For the same reason a secret's command that comes in any other shape than the page's own (the
// name first) is refused.
Json parse_message(std::string_view text) {
  const JsonReadOptions options{.unique_top_level_keys = true};
  if (!carries_secret(text)) {
    Json parsed = parse_json_as<Json>(text, nullptr, options);
    if (parsed.is_object()) {
      auto name = parsed.find("name");
      if (name != parsed.end() && name->is_string() &&
          is_secret_command(name->get_ref<const std::string&>())) {
        return Json(Json::value_t::discarded);
      }
    }
    return parsed;
  }
  WipingJson parsed = parse_json_as<WipingJson>(text, nullptr, options);
  if (parsed.is_discarded()) return Json(Json::value_t::discarded);
  return plain_copy(parsed);
}

}  // namespace

Result<BridgeMessage> decode_message(std::string_view text, std::string_view sender_key) {
  if (text.size() > kMaxMessageBytes) {
    return fail("invalid IPC message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  }
  if (nesting_depth(text, kMaxMessageDepth) > kMaxMessageDepth) {
    return fail("invalid IPC message: nested deeper than " + std::to_string(kMaxMessageDepth) +
                " levels");
  }
  Json parsed = parse_message(text);
  if (parsed.is_discarded() || !parsed.is_object()) return fail("invalid IPC message");
  auto sender = parsed.find("sender");
  if (sender_key.empty() || sender == parsed.end() || !sender->is_string() ||
      !same_key(sender->get_ref<const std::string&>(), sender_key)) {
    return fail(std::string(kSenderRefused));
  }
  auto name = parsed.find("name");
  if (name == parsed.end() || !name->is_string()) return fail("invalid IPC message");
  BridgeMessage message;
  message.name = name->get<std::string>();
  auto args = parsed.find("args");
  if (args != parsed.end()) {
    message.args = std::move(*args);
  } else {
    message.args = Json::object();
  }
  return message;
}

bool is_app_page(std::string_view page_prefix, std::string_view uri) {
  return !page_prefix.empty() && uri.substr(0, page_prefix.size()) == page_prefix;
}

bool is_own_page_read(std::string_view page_prefix, std::optional<std::string_view> origin,
                      std::optional<std::string_view> mark) {
  if (page_prefix.empty() || mark != kHeldBodyMarkValue) return false;
  if (!origin) return true;
  // The origin is the page prefix without its closing slash.
  std::string_view own = page_prefix;
  if (own.back() == '/') own.remove_suffix(1);
  return *origin == own;
}

}  // namespace vz::bridge
