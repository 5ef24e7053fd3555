// Fuzzes the host's JSON reader and the bridge's decoding of a message on any bytes. What the
// reader accepts is what the library reads (the same value), nests no deeper than its bound and
// holds no NUL byte; its fault texts stay short; a message it decodes has no repeated key at the
// top. Nothing may crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/bridge_message.h"
#include "common/json_reader.h"

namespace {

std::size_t depth_of(const vz::Json& value) {
  if (!value.is_structured()) return 0;
  std::size_t deepest = 0;
  for (const vz::Json& item : value) {
    const std::size_t d = depth_of(item);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const vz::Json read = vz::parse_json(text, &error);
  if (error.size() > vz::kMaxJsonErrorBytes + 3) std::abort();
  const vz::Json library = vz::Json::parse(text, nullptr, false);
  if (!read.is_discarded()) {
    if (text.find('\0') != std::string_view::npos) std::abort();
    if (depth_of(read) > vz::kMaxJsonDepth) std::abort();
    if (library.is_discarded() || library.dump() != read.dump()) std::abort();
  } else if (!library.is_discarded() && text.find('\0') == std::string_view::npos &&
             depth_of(library) <= vz::kMaxJsonDepth) {
    std::abort();  // refused although within every bound
  }

  // The same bytes as a message of the page's bridge, with the key it was given.
  auto message = vz::bridge::decode_message(text, "k");
  if (message.ok()) {
    const vz::Json again = vz::parse_json_as<vz::Json>(
        text, nullptr, vz::JsonReadOptions{.unique_top_level_keys = true});
    if (again.is_discarded() || !again.is_object()) std::abort();
    if (again.at("name") != message->name) std::abort();
  }
  return 0;
}
