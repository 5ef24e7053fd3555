// The dispatcher: which names are commands, how arguments are read and what a bad call gets.
#include "commands/dispatch.h"

#include <gtest/gtest.h>

#include "call_recorder.h"
#include "process_lock.h"

namespace vz {
namespace {

using testing::CallRecorder;

struct NameCase {
  std::string name;
  bool handled;
};

class DispatchNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DispatchNames, OnlyTheTwentyNamesAreCommands) {
  // A handled name runs its command, the connector credential's clear on the session's keyring
  // included: taken in turn with the other test programs that use the keyring's items, and
  // answered before the turn is given back.
  const auto keyring = testing::keyring_turn();
  CallRecorder recorder;
  CommandCall call = recorder.call(GetParam().name, Json::object());
  EXPECT_EQ(dispatch_command(call), GetParam().handled) << GetParam().name;
  if (GetParam().handled) {
    EXPECT_TRUE(recorder.wait().has_value()) << GetParam().name;
  } else {
    // An unknown name is left to the framework: nothing answered, the call untouched.
    EXPECT_EQ(recorder.answers(), 0);
    EXPECT_EQ(call.name, GetParam().name);
    EXPECT_FALSE(call.reply.answered());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchNames,
    ::testing::Values(NameCase{"", false}, NameCase{"get_idle_tim", false},      // 12 bytes
                      NameCase{"clear_biometric_connector_credentials", false},  // 37 bytes
                      NameCase{"GET_IDLE_TIME", false}, NameCase{"Get_idle_time", false},
                      NameCase{"get_idle_time ", false}, NameCase{"get_idle_timf", false},
                      NameCase{std::string("get_idle_time\0", 14), false},
                      NameCase{"get_idle_time", true}, NameCase{"stop_screenshot_loop", true},
                      NameCase{"clear_biometric_connector_credential", true},
                      NameCase{"save_employee_details_report_pdf", true},
                      NameCase{"load_kept_records", true}, NameCase{"update_kept_records", true},
                      NameCase{"update_kept_record", false}));

TEST(DispatchText, NotFoundNamesTheCommand) {
  EXPECT_EQ(command_not_found_text("nope"), "Command nope not found");
}

struct ArgCase {
  std::string command;
  std::optional<Json> args;  // nullopt: a raw-bytes payload
  std::string expected;
};

class DispatchArgs : public ::testing::TestWithParam<ArgCase> {};

TEST_P(DispatchArgs, BadArgumentsAreRejectedWithTheExactText) {
  CallRecorder recorder;
  CommandCall call = recorder.call(GetParam().command, GetParam().args);
  ASSERT_TRUE(dispatch_command(call));
  auto answer = recorder.wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->text, GetParam().expected);
  EXPECT_EQ(recorder.answers(), 1);
}

const std::string kSaveRoleMissing =
    "invalid args `role` for command `save_auth_session`: command save_auth_session missing "
    "required key role";
const std::string kSaveTokenMissing =
    "invalid args `token` for command `save_auth_session`: command save_auth_session missing "
    "required key token";

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchArgs,
    ::testing::Values(
        ArgCase{"save_auth_session", Json{{"token", "t"}}, kSaveRoleMissing},
        ArgCase{"save_auth_session", Json::object(), kSaveTokenMissing},
        ArgCase{"save_auth_session", Json::array({"t", "r"}), kSaveTokenMissing},
        ArgCase{"save_auth_session", Json("text"), kSaveTokenMissing},
        ArgCase{"save_auth_session", Json{{"token", nullptr}, {"role", "r"}},
                "invalid args `token` for command `save_auth_session`: invalid type: null, "
                "expected a string"},
        ArgCase{"save_auth_session", Json{{"token", 5}, {"role", "r"}},
                "invalid args `token` for command `save_auth_session`: invalid type: integer "
                "`5`, expected a string"},
        ArgCase{"save_auth_session", Json{{"token", "t"}, {"role", true}},
                "invalid args `role` for command `save_auth_session`: invalid type: boolean "
                "`true`, expected a string"},
        ArgCase{"save_auth_session", Json{{"token", "t"}, {"role", Json::array()}},
                "invalid args `role` for command `save_auth_session`: invalid type: sequence, "
                "expected a string"},
        ArgCase{"save_auth_session", Json{{"token", Json::object()}, {"role", "r"}},
                "invalid args `token` for command `save_auth_session`: invalid type: map, "
                "expected a string"},
        ArgCase{"save_auth_session", Json{{"token", 1.5}, {"role", "r"}},
                "invalid args `token` for command `save_auth_session`: invalid type: floating "
                "point `1.5`, expected a string"},
        ArgCase{"save_auth_session", std::nullopt,
                "invalid args `token` for command `save_auth_session`: command save_auth_session "
                "expected a value for key token but the IPC call used a bytes payload"},
        ArgCase{"log_updater_event", Json{{"details", "d"}},
                "invalid args `event` for command `log_updater_event`: command log_updater_event "
                "missing required key event"},
        ArgCase{"log_updater_event", Json{{"event", "e"}, {"details", 3}},
                "invalid args `details` for command `log_updater_event`: invalid type: integer "
                "`3`, expected a string"},
        ArgCase{"save_hr_report_pdf", Json{{"report", Json::object()}},
                "invalid args `payload` for command `save_hr_report_pdf`: command "
                "save_hr_report_pdf missing required key payload"},
        ArgCase{"save_employee_details_report_pdf", Json::object(),
                "invalid args `payload` for command `save_employee_details_report_pdf`: command "
                "save_employee_details_report_pdf missing required key payload"},
        ArgCase{"save_biometric_connector_credential", Json{{"credential", 7}},
                "invalid args `credential` for command `save_biometric_connector_credential`: "
                "invalid type: integer `7`, expected a string"},
        ArgCase{"start_screenshot_loop", Json{{"userName", 42}},
                "invalid args `userName` for command `start_screenshot_loop`: invalid type: "
                "integer `42`, expected a string"}));

// Commands that read no argument run the same with no object, an unrelated key or raw bytes.
TEST(DispatchArgs, CommandsWithoutArgumentsIgnoreWhatIsSent) {
  for (const std::optional<Json>& args :
       {std::optional<Json>(Json::object()), std::optional<Json>(Json{{"unrelated", 1}}),
        std::optional<Json>(Json(nullptr)), std::optional<Json>(Json::array())}) {
    CallRecorder with, without;
    CommandCall a = with.call("get_idle_time", args);
    CommandCall b = without.call("get_idle_time", Json::object());
    ASSERT_TRUE(dispatch_command(a));
    ASSERT_TRUE(dispatch_command(b));
    ASSERT_TRUE(with.wait() && without.wait());
    EXPECT_EQ(with.wait()->ok, without.wait()->ok);
    EXPECT_EQ(with.wait()->text.rfind("invalid args", 0), std::string::npos);
  }
}

TEST(DispatchArgs, OptionalTextAcceptsAbsentAndNull) {
  for (const Json& args : {Json::object(), Json{{"details", nullptr}}, Json{{"details", "d"}}}) {
    auto full = Json(args);
    auto read = read_optional_text_arg("log_updater_event", "details", full);
    ASSERT_TRUE(read.ok()) << args.dump();
    EXPECT_EQ(read->has_value(), args.contains("details") && args["details"].is_string());
  }
}

}  // namespace
}  // namespace vz
