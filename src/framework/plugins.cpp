#include "framework/plugins.h"

namespace vz::framework {

bool route_plugin_call(const std::vector<std::unique_ptr<Plugin>>& plugins, CommandCall& call) {
  constexpr std::string_view kPrefix = "plugin:";
  std::string_view name = call.name;
  if (name.substr(0, kPrefix.size()) != kPrefix) return false;
  name.remove_prefix(kPrefix.size());
  const auto bar = name.find('|');
  if (bar == std::string_view::npos) {
    call.reply.reject("Command " + call.name + " not found");
    return true;
  }
  const std::string_view plugin = name.substr(0, bar);
  const std::string_view command = name.substr(bar + 1);
  for (const auto& p : plugins) {
    if (p->name() == plugin) {
      if (!p->handle(command, call)) {
        call.reply.reject(std::string(plugin) + "." + std::string(command) +
                          " not allowed. Command not found");
      }
      return true;
    }
  }
  call.reply.reject("plugin " + std::string(plugin) + " not found");
  return true;
}

}  // namespace vz::framework
