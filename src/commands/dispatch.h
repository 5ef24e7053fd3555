// dispatch_command: the one command handler of the host. It recognises the 18 commands by name,
// reads their arguments by key and runs their bodies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "commands/command_call.h"

namespace vz {

// True when `call.name` is one of the 18 commands: the call has then been answered, or handed on
// to be answered later (start_screenshot_loop); `call` is moved from. False for any other name:
// `call` is untouched and the framework answers it.
bool dispatch_command(CommandCall& call);

// The framework's rejection of a name that is no command.
std::string command_not_found_text(std::string_view name);

// The framework's invalid-argument error text.
std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view cause);

// Argument readers. Errors are complete invalid-argument texts.
Result<std::string> read_text_arg(std::string_view command, std::string_view key,
                                  const std::optional<Json>& args);
Result<std::optional<std::string>> read_optional_text_arg(std::string_view command,
                                                          std::string_view key,
                                                          const std::optional<Json>& args);
// A required value of any JSON type (the report payloads decode it further).
Result<Json> read_value_arg(std::string_view command, std::string_view key,
                            const std::optional<Json>& args);

// The JSON reader's description of a value of the wrong type, e.g. "invalid type: integer `5`,
// expected a string".
std::string type_mismatch_text(const Json& found, std::string_view expected);

}  // namespace vz
