// Plugins answer the framework's own commands ("plugin:<name>|<command>") before the program's
// command handler sees a call.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_call.h"
#include "framework/app_context.h"

namespace vz::framework {

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Answers `command` (the part after "|"); false when the plugin has no such command.
  virtual bool handle(std::string_view command, CommandCall& call) = 0;
  // The page that made the calls so far is gone (a new one has replaced it, or its process
  // ended): what only it was waiting for may end. Main thread.
  virtual void page_ended() {}
};

// The HTTP plugin: fetch through libcurl, held to the context's allow list.
std::unique_ptr<Plugin> make_http_plugin(const AppContext& context);
// The updater plugin: check the release manifest, download with progress, verify the package's
// minisign signature against the configured key, install it in place of the executable.
std::unique_ptr<Plugin> make_updater_plugin(const AppContext& context);
// The process plugin: restart only.
std::unique_ptr<Plugin> make_process_plugin();
// The app plugin: the application's version.
std::unique_ptr<Plugin> make_app_plugin(const AppContext& context);

// Routes "plugin:<name>|<command>" to a registered plugin. True when the call was a plugin call
// (answered, possibly with a rejection); false for the program's own commands.
bool route_plugin_call(const std::vector<std::unique_ptr<Plugin>>& plugins, CommandCall& call);

}  // namespace vz::framework
