// The stores against the real Secret Service (run under scripts/with-test-env.sh: a D-Bus
// session with an unlocked gnome-keyring). Without a session bus libsecret could wait on an
// unlock prompt, so the tests skip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "common/files.h"
#include "credentials/connector_credential.h"
#include "held_keyring_lane.h"
#include "platform/secret_service.h"
#include "process_lock.h"
#include "scoped_temp_dir.h"
#include "session/session_seal.h"
#include "test_tools.h"

namespace vz {
namespace {

using testing::Answer;
using testing::CallRecorder;
using testing::FakeAppHandle;

class RealKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    VZ_NEEDS(bus != nullptr && *bus != '\0', "a D-Bus session (with-test-env.sh starts one)");
    lock_ = testing::keyring_turn();
    app_ = std::make_shared<FakeAppHandle>();
    app_->data_dir = temp_.path() / "data" / "com.rorivovare.verarozuzova";
  }

  Answer call(const std::string& name, Json args = Json::object()) {
    CallRecorder recorder;
    CommandCall c = recorder.call(name, std::move(args), app_);
    EXPECT_TRUE(dispatch_command(c));
    auto answer = recorder.wait();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(Answer{false, "no answer"});
  }

  testing::ScopedTempDir temp_;
  std::shared_ptr<FakeAppHandle> app_;
  std::unique_ptr<testing::ProcessLock> lock_;
};

TEST_F(RealKeyring, SessionRoundTripLeavesNoTokenInTheFile) {
  const std::string token = "vz-integration-token-7f3a9c";
  Answer saved = call("save_auth_session", {{"token", token}, {"role", "hr"}});
  ASSERT_TRUE(saved.ok) << saved.text;
  EXPECT_EQ(saved.text, "null");

  const auto file = app_->data_dir / "auth_session.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(files::read_file(file)->find(token), std::string::npos);
  const std::string grep = "grep -q -F '" + token + "' '" + file.string() + "'";
  EXPECT_NE(std::system(grep.c_str()), 0) << "the token is readable in " << file;

  auto key = platform::system_keyring().lookup(session::kSessionKeyTarget);
  ASSERT_TRUE(key.ok()) << key.error();
  ASSERT_TRUE(key->has_value());
  EXPECT_EQ((*key)->size(), session::kKeySize);

  Answer loaded = call("load_auth_session");
  ASSERT_TRUE(loaded.ok) << loaded.text;
  EXPECT_EQ(loaded.text, R"({"token":")" + token + R"(","role":"hr"})");

  Answer cleared = call("clear_auth_session");
  ASSERT_TRUE(cleared.ok) << cleared.text;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(call("load_auth_session").text, "null");
}

// A save held back behind a keyring call that hangs, then a sign-out: the sign-out removes the
// file at once, and the save, when its turn comes, does not bring the session back.
TEST_F(RealKeyring, ASaveOvertakenByASignOutLeavesNoSession) {
  const auto file = app_->data_dir / "auth_session.json";
  ASSERT_TRUE(call("save_auth_session", {{"token", "earlier"}, {"role", "hr"}}).ok);
  ASSERT_TRUE(std::filesystem::exists(file));

  testing::HeldKeyringLane held;
  CallRecorder save;
  CommandCall late_save =
      save.call("save_auth_session", Json{{"token", "late"}, {"role", "hr"}}, app_);
  ASSERT_TRUE(dispatch_command(late_save));
  Answer cleared = call("clear_auth_session");
  ASSERT_TRUE(cleared.ok) << cleared.text;
  EXPECT_FALSE(std::filesystem::exists(file));

  held.release();
  const auto saved = save.wait(30);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->ok) << saved->text;
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(call("load_auth_session").text, "null");
}

TEST_F(RealKeyring, UnusableAppDataFolderGivesTheSystemError) {
  std::ofstream(temp_.path() / "data") << "a regular file in place of the folder";
  const std::string expected = "Unable to create app data directory: Not a directory (os error 20)";
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"save_auth_session", {{"token", "t"}, {"role", "hr"}}},
           {"load_auth_session", Json::object()},
           {"clear_auth_session", Json::object()}}) {
    Answer answer = call(name, args);
    EXPECT_FALSE(answer.ok) << name;
    EXPECT_EQ(answer.text, expected) << name;
  }
}

TEST_F(RealKeyring, ConnectorCredentialRoundTrip) {
  ASSERT_EQ(call("clear_biometric_connector_credential").text, "null");
  EXPECT_EQ(call("load_biometric_connector_credential").text, "null");

  const std::string credential =
      R"({"installation_id":"a1b2","connector_secret":"s-)" + std::string(1900, 'x') + "\"}";
  Answer saved = call("save_biometric_connector_credential", {{"credential", credential}});
  ASSERT_TRUE(saved.ok) << saved.text;
  Answer loaded = call("load_biometric_connector_credential");
  ASSERT_TRUE(loaded.ok) << loaded.text;
  EXPECT_EQ(Json::parse(loaded.text).get<std::string>(), credential);

  // A second save replaces the first: one item, the new text.
  ASSERT_TRUE(call("save_biometric_connector_credential", {{"credential", "second"}}).ok);
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("second")");

  EXPECT_EQ(
      call("save_biometric_connector_credential", {{"credential", std::string(2049, 'a')}}).text,
      "Invalid biometric connector credential.");
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("second")");

  ASSERT_EQ(call("clear_biometric_connector_credential").text, "null");
  EXPECT_EQ(call("clear_biometric_connector_credential").text, "null");
  EXPECT_EQ(call("load_biometric_connector_credential").text, "null");
}

// How many keyring items carry the target, locked or not; -1, with what secret-tool wrote, when
// its search failed (so that a failed search is never taken for an empty keyring).
int item_count(const std::string& target) {
  const std::string command =
      "secret-tool search --all target '" + target + "' 2>&1; echo \"exit status $?\"";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  if (output.find("exit status 0\n") == std::string::npos) {
    ADD_FAILURE() << "secret-tool search failed:\n" << output;
    return -1;
  }
  int count = 0;
  for (std::size_t at = 0; (at = output.find("\n[", at)) != std::string::npos; ++at) ++count;
  if (output.rfind("[", 0) == 0) ++count;
  return count;
}

TEST_F(RealKeyring, EntriesWrittenByOtherToolsAreRead) {
  platform::SecretStore& keyring = platform::system_keyring();
  const std::string target(credentials::kConnectorTarget);

  ASSERT_TRUE(keyring.store(target, "other tool", "\xC3\x28 not UTF-8").ok());
  Answer invalid = call("load_biometric_connector_credential");
  EXPECT_FALSE(invalid.ok);
  EXPECT_EQ(invalid.text, "The trusted biometric connector credential is invalid.");

  // secret-tool writes items without the program's schema name; they are found by the target.
  const std::string store =
      "printf 'from-secret-tool' | secret-tool store --label=manual target '" + target + "'";
  ASSERT_EQ(std::system(store.c_str()), 0);
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("from-secret-tool")");

  // Saving over items of other tools (one with an extra attribute) leaves the one new item.
  const std::string extra =
      "printf 'stale' | secret-tool store --label=manual target '" + target + "' note extra";
  ASSERT_EQ(std::system(extra.c_str()), 0);
  ASSERT_EQ(call("save_biometric_connector_credential", {{"credential", "fresh"}}).text, "null");
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("fresh")");
  EXPECT_EQ(item_count(target), 1);

  ASSERT_TRUE(keyring.store(target, "other tool", "").ok());
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("")");
  EXPECT_EQ(item_count(target), 1);

  EXPECT_EQ(call("clear_biometric_connector_credential").text, "null");
  auto left = keyring.lookup(target);
  ASSERT_TRUE(left.ok());
  EXPECT_FALSE(left->has_value());
}

// A keyring call whose page is gone by the time its turn comes is dropped: the save never
// reaches the keyring and nothing answers it; the same call from a waiting page goes through.
TEST_F(RealKeyring, ACallWhosePageIsGoneIsDropped) {
  ASSERT_EQ(call("clear_biometric_connector_credential").text, "null");
  CallRecorder dropped;
  CommandCall gone = dropped.call("save_biometric_connector_credential",
                                  Json{{"credential", "from-a-page-now-gone"}}, app_);
  gone.page_waits = [] { return false; };
  ASSERT_TRUE(dispatch_command(gone));
  // The lane runs in order: once this load is answered, the dropped save has had its turn.
  EXPECT_EQ(call("load_biometric_connector_credential").text, "null");
  EXPECT_EQ(dropped.answers(), 0);

  CallRecorder waited;
  CommandCall kept =
      waited.call("save_biometric_connector_credential", Json{{"credential", "kept"}}, app_);
  kept.page_waits = [] { return true; };
  ASSERT_TRUE(dispatch_command(kept));
  ASSERT_TRUE(waited.wait().has_value());
  EXPECT_EQ(call("load_biometric_connector_credential").text, R"("kept")");
  EXPECT_EQ(call("clear_biometric_connector_credential").text, "null");
}

}  // namespace
}  // namespace vz
