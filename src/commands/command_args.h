// Reading a command's named arguments, and the framework's texts for calls it refuses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/json.h"
#include "common/result.h"

namespace vz {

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
// A required text taken out of `args` rather than copied; what the argument's own storage still
// holds (a short text is copied, not moved) is zeroed. For secrets: no copy stays in `args`.
Result<std::string> take_text_arg(std::string_view command, std::string_view key,
                                  std::optional<Json>& args);
// Zeroes every text in `args`, however deep, in place: the arguments of a call that is dropped
// without running may hold a secret that its body would have wiped.
void wipe_arg_texts(std::optional<Json>& args);
// A required value of any JSON type (the report payloads decode it further), not copied: it lives
// as long as `args`.
Result<const Json*> read_value_arg(std::string_view command, std::string_view key,
                                   const std::optional<Json>& args);

// The JSON reader's description of a value of the wrong type, e.g. "invalid type: integer `5`,
// expected a string".
std::string type_mismatch_text(const Json& found, std::string_view expected);

}  // namespace vz
