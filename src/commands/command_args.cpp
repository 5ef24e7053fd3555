// The framework's argument readers and error texts, shared by the dispatcher and the features
// that read arguments of their own.
#include "commands/command_args.h"

#include "common/secure_bytes.h"

namespace vz {
namespace {

void wipe_texts(Json& value) {
  if (value.is_string()) {
    wipe_text(value.get_ref<std::string&>());
  } else if (value.is_structured()) {
    for (Json& item : value) wipe_texts(item);
  }
}

Result<const Json*> find_arg(std::string_view command, std::string_view key,
                             const std::optional<Json>& args) {
  if (!args) {
    return fail(invalid_args_text(key, command,
                                  "command " + std::string(command) + " expected a value for key " +
                                      std::string(key) + " but the IPC call used a bytes payload"));
  }
  if (args->is_object()) {
    auto it = args->find(std::string(key));
    if (it != args->end()) return &*it;
  }
  return fail(invalid_args_text(
      key, command,
      "command " + std::string(command) + " missing required key " + std::string(key)));
}

}  // namespace

std::string command_not_found_text(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view cause) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(cause);
  return text;
}

std::string type_mismatch_text(const Json& found, std::string_view expected) {
  std::string what;
  switch (found.type()) {
    case Json::value_t::null:
      what = "null";
      break;
    case Json::value_t::boolean:
      what = found.get<bool>() ? "boolean `true`" : "boolean `false`";
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      what = "integer `" + found.dump() + "`";
      break;
    case Json::value_t::number_float:
      what = "floating point `" + found.dump() + "`";
      break;
    case Json::value_t::string:
      what = "string " + found.dump(-1, ' ', false, Json::error_handler_t::replace);
      break;
    case Json::value_t::array:
      what = "sequence";
      break;
    case Json::value_t::object:
      what = "map";
      break;
    default:
      what = "bytes";
      break;
  }
  return "invalid type: " + what + ", expected " + std::string(expected);
}

Result<std::string> read_text_arg(std::string_view command, std::string_view key,
                                  const std::optional<Json>& args) {
  auto value = find_arg(command, key, args);
  if (!value) return std::move(value).take_error();
  if (!(*value)->is_string()) {
    return fail(invalid_args_text(key, command, type_mismatch_text(**value, "a string")));
  }
  return (*value)->get<std::string>();
}

Result<std::string> take_text_arg(std::string_view command, std::string_view key,
                                  std::optional<Json>& args) {
  auto value = find_arg(command, key, args);
  if (!value) return std::move(value).take_error();
  if (!(*value)->is_string()) {
    return fail(invalid_args_text(key, command, type_mismatch_text(**value, "a string")));
  }
  std::string& stored = const_cast<Json*>(*value)->get_ref<std::string&>();
  std::string taken = std::move(stored);
  wipe_text(stored);
  return taken;
}

void wipe_arg_texts(std::optional<Json>& args) {
  if (args) wipe_texts(*args);
}

Result<std::optional<std::string>> read_optional_text_arg(std::string_view command,
                                                          std::string_view key,
                                                          const std::optional<Json>& args) {
  if (!args) {
    return fail(invalid_args_text(key, command,
                                  "command " + std::string(command) + " expected a value for key " +
                                      std::string(key) + " but the IPC call used a bytes payload"));
  }
  if (!args->is_object()) return std::optional<std::string>{};
  auto it = args->find(std::string(key));
  if (it == args->end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) {
    return fail(invalid_args_text(key, command, type_mismatch_text(*it, "a string")));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

Result<const Json*> read_value_arg(std::string_view command, std::string_view key,
                                   const std::optional<Json>& args) {
  return find_arg(command, key, args);
}

}  // namespace vz
