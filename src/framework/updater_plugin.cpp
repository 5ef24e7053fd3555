// The updater plugin: "check", "download", "install" and "download_and_install", with the
// download's events sent to the page as "updater-download-event". The transfers run on the
// transfer thread and the rest on the runtime's workers; no thread waits on the update server.
// The work itself is the update core's; this file keeps the pending releases between the calls.
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "common/runtime.h"
#include "framework/plugins.h"
#include "update/package.h"
#include "update/updater.h"

namespace vz::framework {
namespace {

constexpr char kDownloadEvent[] = "updater-download-event";

struct UpdaterState {
  update::UpdaterSettings settings;
  update::HttpFetch fetch;
  std::filesystem::path executable;  // resolved at start-up, before anything can replace it
  std::mutex mutex;
  long long next_rid = 1;
  std::map<long long, update::AvailableUpdate> pending;
  std::map<long long, std::string> downloaded;
};

std::filesystem::path running_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::optional<long long> rid_of(const CommandCall& call) {
  if (!call.args || !call.args->is_object()) return std::nullopt;
  auto it = call.args->find("rid");
  if (it == call.args->end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}

Result<update::AvailableUpdate> pending_update(UpdaterState& state, long long rid) {
  std::lock_guard lock(state.mutex);
  auto it = state.pending.find(rid);
  if (it == state.pending.end())
    return fail("no checked update with this id; check for updates again");
  return it->second;
}

void download(UpdaterState& state, long long rid, const AppHandlePtr& app,
              update::DownloadDone done) {
  auto update = pending_update(state, rid);
  if (!update) return done(std::move(update).take_error());
  update::download_update(
      *update, state.settings, state.fetch,
      [app, rid](const Json& event) {
        if (app) app->emit(kDownloadEvent, Json{{"rid", rid}, {"event", event}});
      },
      std::move(done));
}

Status install(UpdaterState& state, const std::string& executable) {
  if (state.executable.empty())
    return fail("Unable to install update: the running executable is unknown");
  return update::install_executable(executable, state.executable);
}

void answer(ReplyChannel& reply, const Status& status) {
  if (status)
    reply.resolve_null();
  else
    reply.reject(status.error());
}

class UpdaterPlugin final : public Plugin {
 public:
  explicit UpdaterPlugin(const AppContext& context) : state_(std::make_shared<UpdaterState>()) {
    state_->settings.endpoints = context.config.updater_endpoints;
    state_->settings.pubkey = context.config.updater_pubkey;
    state_->settings.current_version = context.config.version;
    state_->fetch = update::https_fetch();
    state_->executable = running_executable();
  }

  std::string_view name() const override { return "updater"; }

  bool handle(std::string_view command, CommandCall& call) override {
    if (command == "check") {
      update::check_for_update(state_->settings, state_->fetch,
                               [state = state_, reply = std::move(call.reply)](
                                   Result<std::optional<update::AvailableUpdate>> found) mutable {
                                 if (!found) return reply.reject(found.error());
                                 if (!*found) return reply.resolve_null();
                                 long long rid = 0;
                                 {
                                   std::lock_guard lock(state->mutex);
                                   rid = state->next_rid++;
                                   state->pending[rid] = **found;
                                 }
                                 reply.resolve(update::update_to_json(rid, **found));
                               });
      return true;
    }
    if (command != "download" && command != "install" && command != "download_and_install")
      return false;
    const auto rid = rid_of(call);
    if (!rid) {
      call.reply.reject("invalid args `rid` for command `" + std::string(command) + "`");
      return true;
    }
    if (command == "install") {
      // Writing the new executable is short work for a worker.
      runtime::spawn([state = state_, rid = *rid, reply = std::move(call.reply)]() mutable {
        std::string executable;
        {
          std::lock_guard lock(state->mutex);
          auto it = state->downloaded.find(rid);
          if (it == state->downloaded.end())
            return reply.reject("the update has not been downloaded");
          executable = std::move(it->second);
          state->downloaded.erase(it);
        }
        answer(reply, install(*state, executable));
      });
      return true;
    }
    const bool and_install = command == "download_and_install";
    download(*state_, *rid, call.app,
             [state = state_, rid = *rid, and_install,
              reply = std::move(call.reply)](Result<std::string> executable) mutable {
               if (!executable) return reply.reject(executable.error());
               if (!and_install) {
                 std::lock_guard lock(state->mutex);
                 state->downloaded[rid] = std::move(*executable);
                 return reply.resolve_null();
               }
               answer(reply, install(*state, *executable));
             });
    return true;
  }

 private:
  std::shared_ptr<UpdaterState> state_;
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin(const AppContext& context) {
  return std::make_unique<UpdaterPlugin>(context);
}

}  // namespace vz::framework
