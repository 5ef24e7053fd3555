// The process plugin: restart only. The program is started anew from its own executable and
// this process ends.
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/plugins.h"

extern char** environ;

namespace vz::framework {
namespace {

class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }

  bool handle(std::string_view command, CommandCall& call) override {
    if (command != "restart") return false;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
      call.reply.reject("Unable to restart: " + error.message());
      return true;
    }
    std::string path = exe.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
      call.reply.reject("Unable to restart: the program could not be started");
      return true;
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace vz::framework
