// The app plugin, a part of the framework itself: tells the page the application's version.
#include "framework/plugins.h"

namespace vz::framework {
namespace {

class AppPlugin final : public Plugin {
 public:
  explicit AppPlugin(const AppContext& context) : version_(context.config.version) {}

  std::string_view name() const override { return "app"; }

  bool handle(std::string_view command, CommandCall& call) override {
    if (command != "version") return false;
    call.reply.resolve(version_);
    return true;
  }

 private:
  std::string version_;
};

}  // namespace

std::unique_ptr<Plugin> make_app_plugin(const AppContext& context) {
  return std::make_unique<AppPlugin>(context);
}

}  // namespace vz::framework
