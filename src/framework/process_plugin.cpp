// The process plugin: restart only. The program is started anew from its own executable and
// this process ends. The executable's path is taken at start-up: once an update has renamed a
// new file over it, /proc/self/exe names the replaced (deleted) file.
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
  ProcessPlugin() { exe_ = std::filesystem::read_symlink("/proc/self/exe", exe_error_); }

  std::string_view name() const override { return "process"; }

  bool handle(std::string_view command, CommandCall& call) override {
    if (command != "restart") return false;
    if (exe_error_) {
      call.reply.reject("Unable to restart: " + exe_error_.message());
      return true;
    }
    std::string path = exe_.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
      call.reply.reject("Unable to restart: the program could not be started");
      return true;
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }

 private:
  std::filesystem::path exe_;
  std::error_code exe_error_;
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace vz::framework
