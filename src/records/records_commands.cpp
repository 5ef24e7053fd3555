// The kept-records commands. Each reads `user` where it is dispatched and queues the rest on the
// user's lane: one user's calls reach the file one at a time, in the order they were made. The
// lanes run on the worker of the files the program must leave complete, never on the main thread
// nor behind a keyring call, and the process waits for that worker as it ends: records the page
// asked to keep just before its window closed are on disk.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_args.h"
#include "commands/command_bodies.h"
#include "common/files.h"
#include "common/runtime.h"
#include "common/utf8.h"
#include "records/kept_records.h"
#include "records/user_lanes.h"
#include "screenshot/screenshot_log.h"
#include "session/auth_session_store.h"

namespace vz::commands {
namespace {

// Calls of one user waiting or running at once; past it a call is refused.
constexpr std::size_t kMaxWaitingCalls = 256;

records::UserLanes& user_lanes() {
  static records::UserLanes lanes(
      [](records::UserLanes::Task task) { runtime::spawn_file_task(std::move(task)); },
      kMaxWaitingCalls);
  return lanes;
}

Result<std::string> read_user(std::string_view command, const std::optional<Json>& args) {
  auto user = read_text_arg(command, "user", args);
  if (!user) return user;
  if (user->empty()) return fail(invalid_args_text("user", command, "the user is empty"));
  if (utf8::code_point_count(*user) > records::kMaxUserLength) {
    return fail(invalid_args_text(
        "user", command,
        "the user is longer than " + std::to_string(records::kMaxUserLength) + " characters"));
  }
  return user;
}

Result<std::filesystem::path> user_file(const AppHandle& app, const std::string& user) {
  auto data = session::app_data_folder(app);
  if (!data) return data;
  const std::filesystem::path folder = *data / records::kKeptRecordsFolder;
  auto created = files::create_directories(folder, 0700);
  if (!created) return std::move(created).take_error();
  // Another tool may have made it wider: the records are this user's alone.
  files::restrict_to_owner(folder);
  return records::user_file(folder, user);
}

// Written on the output lane: a standard error that is not read must not hold the user's lane.
void warn_on_stderr(std::string_view line) {
  runtime::spawn_output_task([text = std::string(line)] { standard_streams().err(text); });
}

Result<std::vector<records::KeptEntry>> read_put(std::string_view command,
                                                 const std::optional<Json>& args) {
  auto put = read_value_arg(command, "put", args);
  if (!put) return std::move(put).take_error();
  const Json& list = **put;
  if (!list.is_array()) {
    return fail(invalid_args_text("put", command, type_mismatch_text(list, "a sequence")));
  }
  std::vector<records::KeptEntry> entries;
  entries.reserve(list.size());
  for (const Json& item : list) {
    if (!item.is_object()) {
      return fail(invalid_args_text("put", command, type_mismatch_text(item, "an entry")));
    }
    auto id = item.find("id");
    if (id == item.end() || !id->is_string()) {
      return fail(invalid_args_text("put", command, "an entry has no text `id`"));
    }
    auto record = item.find("record");
    if (record == item.end()) {
      return fail(invalid_args_text("put", command, "an entry has no `record`"));
    }
    entries.push_back(records::KeptEntry{id->get<std::string>(), *record});
  }
  return entries;
}

Result<std::vector<std::string>> read_drop(std::string_view command,
                                           const std::optional<Json>& args) {
  auto drop = read_value_arg(command, "drop", args);
  if (!drop) return std::move(drop).take_error();
  const Json& list = **drop;
  if (!list.is_array()) {
    return fail(invalid_args_text("drop", command, type_mismatch_text(list, "a sequence")));
  }
  std::vector<std::string> ids;
  ids.reserve(list.size());
  for (const Json& id : list) {
    if (!id.is_string()) {
      return fail(invalid_args_text("drop", command, type_mismatch_text(id, "a string")));
    }
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

Result<Json> run_load(const CommandCall& call, const std::string& user) {
  auto file = user_file(*call.app, user);
  if (!file) return std::move(file).take_error();
  return records::entries_json(records::load(*file, warn_on_stderr));
}

Result<Json> run_update(const CommandCall& call, const std::string& user) {
  auto put = read_put(call.name, call.args);
  if (!put) return std::move(put).take_error();
  auto drop = read_drop(call.name, call.args);
  if (!drop) return std::move(drop).take_error();
  auto file = user_file(*call.app, user);
  if (!file) return fail(std::string(records::kSaveFailed) + file.error());
  auto updated = records::update(*file, std::move(*put), *drop, warn_on_stderr);
  if (!updated) return std::move(updated).take_error();
  return Json(nullptr);
}

using Body = Result<Json> (*)(const CommandCall&, const std::string&);

void queue_on_user_lane(CommandCall call, Body body, std::string_view busy) {
  auto user = read_user(call.name, call.args);
  if (!user) {
    call.reply.reject(user.error());
    return;
  }
  const std::string key = records::user_file_stem(*user);
  auto queued = std::make_shared<CommandCall>(std::move(call));
  const bool posted = user_lanes().post(key, [queued, body, user = std::move(*user), busy] {
    Result<Json> outcome = fail("");
    try {
      outcome = body(*queued, user);
    } catch (const std::exception& e) {
      outcome = fail(std::string(busy) + e.what());
    }
    if (outcome) {
      queued->reply.resolve(*outcome);
    } else {
      queued->reply.reject(outcome.error());
    }
  });
  if (!posted) {
    queued->reply.reject(std::string(busy) + std::to_string(kMaxWaitingCalls) +
                         " calls are already waiting");
  }
}

}  // namespace

void load_kept_records(CommandCall call) {
  queue_on_user_lane(std::move(call), run_load, "The kept records could not be read: ");
}

void update_kept_records(CommandCall call) {
  queue_on_user_lane(std::move(call), run_update, records::kSaveFailed);
}

}  // namespace vz::commands
