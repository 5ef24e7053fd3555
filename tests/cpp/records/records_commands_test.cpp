// The kept-records commands through the dispatcher: where the file lives and who may read it,
// the arguments refused, and one user's calls reaching the file in the order they were made
// although the pool runs its tasks side by side.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "common/runtime.h"
#include "records/kept_records.h"
#include "scoped_temp_dir.h"

namespace vz {
namespace {

using testing::Answer;
using testing::CallRecorder;

// Sends the kept-records commands through dispatch_command and checks both the reply text and the
// files left on disk. The fixture gives each test its own temporary folder and a fake app handle
// whose data_dir lies below it. call() dispatches one command and blocks until its answer arrives,
// so calls made through it run one after another. The two tests about ordering and shutdown bypass
// it and dispatch directly, with one recorder per command, so that many updates are outstanding at
// once. The refusal table reuses the fixture and compares complete error texts.
class KeptRecordsCommands : public ::testing::Test {
 protected:
  // Nothing here creates data_dir, so a file found below it later shows that a command made the
  // folders itself.
  KeptRecordsCommands() : app(std::make_shared<testing::FakeAppHandle>()) {
    app->data_dir = temp.path() / "data" / "com.rorivovare.verarozuzova";
  }

  // Uses EXPECT because the ASSERT macros need a function returning void. A call with no answer
  // therefore records a failure and hands back a failed Answer, which the caller can still
  // compare.
  Answer call(const std::string& name, Json args) {
    CallRecorder recorder;
    CommandCall c = recorder.call(name, std::move(args), app);
    EXPECT_TRUE(dispatch_command(c));
    auto answer = recorder.wait(30);
    EXPECT_TRUE(answer.has_value()) << name << " was not answered";
    return answer.value_or(Answer{false, "no answer"});
  }
  // An omitted drop is still sent as an empty array, so the command gets all three keys.
  static Json update_args(const std::string& user, Json put, Json drop = Json::array()) {
    return Json{{"user", user}, {"put", std::move(put)}, {"drop", std::move(drop)}};
  }

  // Declared before app, so it is destroyed after the fixture's reference to the handle that
  // points into it.
  testing::ScopedTempDir temp;
  std::shared_ptr<testing::FakeAppHandle> app;
};

// The mask removes the file type bits and keeps the permission, setuid, setgid and sticky bits, so
// one extra bit fails an exact comparison. If stat fails, the zeroed struct gives 0, which matches
// neither expected mode.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST_F(KeptRecordsCommands, RecordsAreKeptPerUserInAnOwnerOnlyFileNamedByAHash) {
  const std::string user = "employee@veraro.test";
  // A user with no file yet gets an empty list, not an error.
  EXPECT_EQ(call("load_kept_records", {{"user", user}}).text, R"({"entries":[]})");
  Answer saved =
      call("update_kept_records", update_args(user, Json::parse(R"([{"id":"s1","record":{"len":5}},
                                                        {"id":"s2","record":null}])")));
  ASSERT_TRUE(saved.ok) << saved.text;
  EXPECT_EQ(saved.text, "null");
  // A null record is a stored value and not a deletion: s2 comes back, after s1 as it was put.
  EXPECT_EQ(call("load_kept_records", {{"user", user}}).text,
            R"({"entries":[{"id":"s1","record":{"len":5}},{"id":"s2","record":null}]})");
  EXPECT_EQ(call("load_kept_records", {{"user", "hr@veraro.test"}}).text, R"({"entries":[]})");

  const auto folder = app->data_dir / "kept-records";
  const auto file = folder / (records::user_file_stem(user) + ".json");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(file), 0600u);
  // The walk starts at the temporary root, so folder names and stray files are covered too. Both
  // users share the searched domain, so one search finds either address.
  for (const auto& e : std::filesystem::recursive_directory_iterator(temp.path())) {
    EXPECT_EQ(e.path().string().find("veraro.test"), std::string::npos) << e.path();
  }
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores, and it must be unique in the table.
struct RefusalCase {
  const char* name;
  std::string command;
  Json args;
  std::string error;
};

class RefusedCall : public KeptRecordsCommands,
                    public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedCall, IsRejectedWithItsReason) {
  const RefusalCase& c = GetParam();
  Answer answer = call(c.command, c.args);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, c.error);
  // A refused call may leave folders behind, or no data folder at all, but a single regular file
  // fails the test.
  if (std::filesystem::exists(app->data_dir)) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(app->data_dir)) {
      EXPECT_TRUE(e.is_directory()) << "written: " << e.path();
    }
  }
}

// The length rows sit one past their limits: 257 characters for a user and 129 for an id. LongId
// expects a text without the "invalid args" opening, because that refusal is reported as a failed
// save.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCall,
    ::testing::Values(
        RefusalCase{"NoUser", "load_kept_records", Json::object(),
                    "invalid args `user` for command `load_kept_records`: command "
                    "load_kept_records missing required key user"},
        RefusalCase{"EmptyUser",
                    "load_kept_records",
                    {{"user", ""}},
                    "invalid args `user` for command `load_kept_records`: the user is empty"},
        RefusalCase{
            "LongUser",
            "update_kept_records",
            {{"user", std::string(257, 'u')}, {"put", Json::array()}, {"drop", Json::array()}},
            "invalid args `user` for command `update_kept_records`: the user is longer "
            "than 256 characters"},
        RefusalCase{"NumberUser",
                    "load_kept_records",
                    {{"user", 5}},
                    "invalid args `user` for command `load_kept_records`: invalid type: integer "
                    "`5`, expected a string"},
        RefusalCase{"PutNotAList",
                    "update_kept_records",
                    {{"user", "u"}, {"put", Json::object()}, {"drop", Json::array()}},
                    "invalid args `put` for command `update_kept_records`: invalid type: map, "
                    "expected a sequence"},
        RefusalCase{
            "EntryWithoutRecord",
            "update_kept_records",
            {{"user", "u"}, {"put", Json::parse(R"([{"id":"a"}])")}, {"drop", Json::array()}},
            "invalid args `put` for command `update_kept_records`: an entry has no "
            "`record`"},
        RefusalCase{"DropOfNumbers",
                    "update_kept_records",
                    {{"user", "u"}, {"put", Json::array()}, {"drop", Json::parse("[1]")}},
                    "invalid args `drop` for command `update_kept_records`: invalid type: "
                    "integer `1`, expected a string"},
        RefusalCase{"LongId",
                    "update_kept_records",
                    {{"user", "u"},
                     {"put", Json::array({Json{{"id", std::string(129, 'i')}, {"record", 1}}})},
                     {"drop", Json::array()}},
                    "The kept records could not be saved: an id is longer than 128 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptRecordsCommands, TheEndOfTheProcessWaitsForRecordsAskedToBeKept) {
  const std::string user = "employee@veraro.test";
  // Sized once, so no recorder moves while its call is outstanding.
  std::vector<CallRecorder> recorders(20);
  for (int i = 0; i < 20; ++i) {
    Json put = Json::array({Json{{"id", "stop-" + std::to_string(i)}, {"record", i}}});
    CommandCall c =
        recorders[i].call("update_kept_records", update_args(user, std::move(put)), app);
    ASSERT_TRUE(dispatch_command(c));
  }
  // What the process does as its last window closes, without waiting for any answer.
  ASSERT_TRUE(runtime::finish_file_tasks(std::chrono::seconds(30)));
  const auto file = app->data_dir / "kept-records" / (records::user_file_stem(user) + ".json");
  std::vector<std::string> ids;
  for (const auto& entry : records::load(file, [](std::string_view) {})) ids.push_back(entry.id);
  // The ids differ and nothing is dropped, so a lost update shows as fewer than 20 entries. The
  // last id shows that the final call was also written last.
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.back(), "stop-19");
}

TEST_F(KeptRecordsCommands, OneUsersCallsReachTheFileInTheOrderTheyWereMade) {
  // Each call moves one record on: it drops the previous id and puts the next. Any two calls run
  // out of order or at once leave a stale id or lose the last.
  constexpr int kCalls = 200;
  const std::vector<std::string> users = {"first@veraro.test", "second@veraro.test"};
  // The slot is i * 2 + u: round 3 of the second user takes 3 * 2 + 1 = 7, and the 400 slots are
  // each used once.
  std::vector<CallRecorder> recorders(kCalls * users.size());
  std::vector<CallRecorder> loads(users.size());
  for (int i = 0; i < kCalls; ++i) {
    for (std::size_t u = 0; u < users.size(); ++u) {
      Json put = Json::array({Json{{"id", "r" + std::to_string(i)}, {"record", i}}});
      // Round 0 has nothing to drop. Round 5 drops r4 and puts r5, so one entry remains after each
      // round.
      Json drop = i == 0 ? Json::array() : Json::array({"r" + std::to_string(i - 1)});
      CommandCall c = recorders[i * users.size() + u].call(
          "update_kept_records", update_args(users[u], std::move(put), std::move(drop)), app);
      ASSERT_TRUE(dispatch_command(c));
    }
  }
  // The loads are dispatched while updates may still be waiting, so they must queue behind the
  // same user's updates to see the final state.
  for (std::size_t u = 0; u < users.size(); ++u) {
    CommandCall c = loads[u].call("load_kept_records", Json{{"user", users[u]}}, app);
    ASSERT_TRUE(dispatch_command(c));
  }
  for (std::size_t u = 0; u < users.size(); ++u) {
    auto loaded = loads[u].wait(60);
    ASSERT_TRUE(loaded.has_value());
    // Only r199 may remain. An older id would mean that its drop ran before its put, or that a
    // later write restored it.
    EXPECT_EQ(loaded->text, R"({"entries":[{"id":"r199","record":199}]})") << users[u];
  }
  for (auto& r : recorders) {
    auto answer = r.wait(60);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->ok) << answer->text;
  }
}

}  // namespace
}  // namespace vz
