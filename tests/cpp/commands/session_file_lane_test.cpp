// The session file's lane: a sign-out (clear_auth_session) is answered and removes the file while
// the keyring's worker is held by a call that does not return; the process's end waits for the
// file work asked for, not for the keyring; and writes and removals keep the order of the calls
// whichever worker reaches the file first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "common/runtime.h"
#include "held_keyring_lane.h"
#include "scoped_temp_dir.h"
#include "session/request_order.h"

namespace vz {
namespace {

using namespace std::chrono_literals;

TEST(SessionFileLane, SignOutTakesEffectWhileAKeyringCallHangs) {
  vz::testing::ScopedTempDir temp;
  ASSERT_FALSE(temp.path().empty());
  auto app = std::make_shared<vz::testing::FakeAppHandle>();
  app->data_dir = temp.path() / "com.rorivovare.verarozuzova";
  std::filesystem::create_directories(app->data_dir);
  const auto file = app->data_dir / "auth_session.json";
  std::ofstream(file) << R"({"token":"t","role":"employee"})";

  vz::testing::HeldKeyringLane held;
  // Queued behind the held call, as the page's other keyring calls are.
  vz::testing::CallRecorder load;
  CommandCall waiting = load.call("load_auth_session", Json::object(), app);
  ASSERT_TRUE(dispatch_command(waiting));

  vz::testing::CallRecorder clear;
  CommandCall sign_out = clear.call("clear_auth_session", Json::object(), app);
  ASSERT_TRUE(dispatch_command(sign_out));
  const auto answer = clear.wait(60);  // the keyring stays held all this while
  ASSERT_TRUE(answer.has_value()) << "the clear waited behind the keyring";
  EXPECT_TRUE(answer->ok) << answer->text;
  EXPECT_EQ(answer->text, "null");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(load.answers(), 0) << "the load still waits on the keyring";

  held.release();
  const auto loaded = load.wait(30);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->text, "null") << "the load comes after the removal: no session";
}

TEST(SessionFileLane, TheEndWaitsForFileWorkButNotForTheKeyring) {
  vz::testing::HeldKeyringLane held;
  auto done = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < 3; ++i) {
    runtime::spawn_file_task([done] {
      std::this_thread::sleep_for(100ms);
      done->fetch_add(1);
    });
  }
  EXPECT_TRUE(runtime::finish_file_tasks(10s));
  EXPECT_EQ(done->load(), 3);

  // Work that outlasts the limit is given up on, so a disk that hangs cannot hold the process.
  auto release = std::make_shared<std::promise<void>>();
  runtime::spawn_file_task([hold = release->get_future().share()] { hold.wait(); });
  EXPECT_FALSE(runtime::finish_file_tasks(200ms));
  release->set_value();
  EXPECT_TRUE(runtime::finish_file_tasks(10s));
}

// Each step asks for a turn (by name) or lets an earlier one reach the file.
struct OrderCase {
  std::string name;
  std::vector<std::string> asked;                     // in call order
  std::vector<std::pair<std::string, bool>> reached;  // in the order they reach the file
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SessionFileOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SessionFileOrder, AnOperationOvertakenByALaterOneIsDropped) {
  session::RequestOrder order;
  std::map<std::string, session::RequestOrder::Ticket> tickets;
  for (const auto& name : GetParam().asked) tickets[name] = order.ask();
  for (const auto& [name, applied] : GetParam().reached) {
    EXPECT_EQ(order.claim(tickets.at(name)), applied) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionFileOrder,
    ::testing::Values(
        // A save waiting on the keyring is overtaken by the sign-out after it: it never writes.
        OrderCase{"SaveOvertakenByClear", {"save", "clear"}, {{"clear", true}, {"save", false}}},
        OrderCase{"InOrder", {"save", "clear"}, {{"save", true}, {"clear", true}}},
        // The start's clear of a session not remembered, then a sign-in that is remembered.
        OrderCase{"ClearThenSave", {"clear", "save"}, {{"clear", true}, {"save", true}}},
        OrderCase{"TwoSavesThenClear",
                  {"save1", "save2", "clear"},
                  {{"clear", true}, {"save1", false}, {"save2", false}}},
        OrderCase{"SaveAfterTheClearStillWrites",
                  {"save1", "clear", "save2"},
                  {{"clear", true}, {"save1", false}, {"save2", true}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vz
