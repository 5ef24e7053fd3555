// Fuzzes the reading of command arguments: any JSON value as the arguments of every command's
// keys, through the readers the dispatcher uses. Nothing may crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vz::Json args = vz::Json::parse(text, nullptr, false);
  std::optional<vz::Json> value;
  if (!args.is_discarded()) value = std::move(args);
  static const char* kKeys[][2] = {
      {"save_auth_session", "token"},
      {"save_auth_session", "role"},
      {"log_updater_event", "event"},
      {"log_updater_event", "details"},
      {"save_hr_report_pdf", "payload"},
      {"start_screenshot_loop", "userName"},
      {"save_biometric_connector_credential", "credential"},
  };
  for (const auto& [command, key] : kKeys) {
    auto text_arg = vz::read_text_arg(command, key, value);
    auto optional_arg = vz::read_optional_text_arg(command, key, value);
    auto any_arg = vz::read_value_arg(command, key, value);
    // Whatever was read must serialise as a reply.
    if (text_arg.ok()) (void)vz::to_compact_json(vz::Json(*text_arg));
    if (!text_arg.ok()) (void)vz::to_compact_json(vz::Json(text_arg.error()));
    if (optional_arg.ok() && optional_arg->has_value())
      (void)vz::to_compact_json(vz::Json(**optional_arg));
    if (any_arg.ok()) (void)vz::to_compact_json(**any_arg);
  }
  return 0;
}
