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

Result<BridgeMessage> decode_message(std::string_view text) {
  if (text.size() > kMaxMessageBytes) {
    return fail("invalid IPC message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
  }
  if (nesting_depth(text, kMaxMessageDepth) > kMaxMessageDepth) {
    return fail("invalid IPC message: nested deeper than " + std::to_string(kMaxMessageDepth) +
                " levels");
  }
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return fail("invalid IPC message");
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
