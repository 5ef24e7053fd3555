// Start-up: assemble the application (HTTP, updater and process plugins, the command handler),
// build its context on a thread with an 8 MiB stack, then hand the main thread to the event loop.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "assets/asset_table.h"
#include "commands/dispatch.h"
#include "framework/application.h"
#include "platform/sound_output.h"
#include "screenshot/cloudinary_upload.h"

namespace {

constexpr int kStartupFailure = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

[[noreturn]] void startup_failure(const std::string& text) {
  std::fprintf(stderr, "veraro-zuzova: %s\n", text.c_str());
  std::fflush(stderr);
  std::_Exit(kStartupFailure);
}

struct ContextJob {
  std::optional<vz::Result<vz::framework::AppContext>> result;
};

void* build_context_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->result.emplace(
        vz::framework::build_context(vz::compiled_app_config_text(), vz::embedded_assets()));
  } catch (const std::exception& e) {
    job->result.emplace(vz::fail(e.what()));
  } catch (...) {
    job->result.emplace(vz::fail("unknown error"));
  }
  return nullptr;
}

}  // namespace

int main() {
  // Before any thread starts and before the web context could hand the environment on.
  vz::take_media_secret();
  vz::platform::quiet_media_without_sound_output();
  vz::framework::ApplicationBuilder builder;
  builder
      .plugin([](const vz::framework::AppContext& c) { return vz::framework::make_http_plugin(c); })
      .plugin(
          [](const vz::framework::AppContext& c) { return vz::framework::make_updater_plugin(c); })
      .plugin([](const vz::framework::AppContext&) { return vz::framework::make_process_plugin(); })
      .invoke_handler(&vz::dispatch_command);

  ContextJob job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  const int created = pthread_create(&thread, &attr, build_context_thread, &job);
  pthread_attr_destroy(&attr);
  if (created != 0) {
    startup_failure(std::string("unable to create thread with 8MiB stack: ") +
                    std::strerror(created) + " (os error " + std::to_string(created) + ")");
  }
  pthread_setname_np(thread, "vz-context");
  pthread_join(thread, nullptr);
  if (!job.result || !job.result->ok()) {
    startup_failure("the generated application context failed during creation: " +
                    (job.result ? job.result->error() : std::string("no result")));
  }

  vz::Error error = builder.run(std::move(*job.result).value());
  startup_failure("error while running the application: " + error.text);
}
