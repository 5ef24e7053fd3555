// The application: the window "main" with its web view, the app scheme serving the embedded
// assets, the bridge to the command handler and plugins, and the event path to the page.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "commands/command_call.h"
#include "framework/app_context.h"
#include "framework/plugins.h"

namespace vz::framework {

using CommandHandler = bool (*)(CommandCall& call);

class ApplicationBuilder {
 public:
  ApplicationBuilder& plugin(std::function<std::unique_ptr<Plugin>(const AppContext&)> factory);
  ApplicationBuilder& invoke_handler(CommandHandler handler);
  // Creates the window and enters the event loop. Returns only on failure, with the error text;
  // when the loop ends the process ends.
  Error run(AppContext context);

 private:
  std::vector<std::function<std::unique_ptr<Plugin>(const AppContext&)>> plugin_factories_;
  CommandHandler handler_ = nullptr;
};

}  // namespace vz::framework
