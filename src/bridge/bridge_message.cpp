#include "bridge/bridge_message.h"

namespace vz::bridge {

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

}  // namespace

Result<BridgeMessage> decode_message(std::string_view text, std::string_view sender_key) {
  if (text.size() > kMaxMessageBytes) {
    return fail("invalid IPC message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  }
  if (nesting_depth(text, kMaxMessageDepth) > kMaxMessageDepth) {
    return fail("invalid IPC message: nested deeper than " + std::to_string(kMaxMessageDepth) +
                " levels");
  }
  Json parsed = Json::parse(text, nullptr, false);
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

}  // namespace vz::bridge
