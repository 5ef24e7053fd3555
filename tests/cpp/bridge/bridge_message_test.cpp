// What the bridge accepts from the page: the sender's address and the message's shape and size.
#include "bridge/bridge_message.h"

#include <gtest/gtest.h>

namespace vz::bridge {
namespace {

constexpr std::string_view kKey = "0123abcd";
const std::string kSender = ",\"sender\":\"0123abcd\"";

std::string nested(std::size_t depth) {
  return "{\"name\":\"save_hr_report_pdf\",\"args\":{\"payload\":" + std::string(depth, '[') +
         std::string(depth, ']') + "}" + kSender + "}";
}

struct DecodeCase {
  std::string text;
  std::string error;  // empty: decodes
};

class DecodeMessage : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeMessage, RefusesWhatIsNotACall) {
  auto decoded = decode_message(GetParam().text, kKey);
  if (GetParam().error.empty()) {
    ASSERT_TRUE(decoded.ok()) << decoded.error();
  } else {
    ASSERT_FALSE(decoded.ok()) << GetParam().text.substr(0, 80);
    EXPECT_EQ(decoded.error(), GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeMessage,
    ::testing::Values(
        DecodeCase{"{\"name\":\"get_idle_time\"" + kSender + "}", ""},
        DecodeCase{"{\"name\":\"get_idle_time\",\"args\":{}" + kSender + "}", ""},
        DecodeCase{"", "invalid IPC message"}, DecodeCase{"not json", "invalid IPC message"},
        DecodeCase{"{\"name\":\"a\"" + kSender, "invalid IPC message"},
        DecodeCase{"[\"get_idle_time\"]", "invalid IPC message"},
        DecodeCase{"{\"args\":{}" + kSender + "}", "invalid IPC message"},
        DecodeCase{"{\"name\":5" + kSender + "}", "invalid IPC message"},
        // Only the page side of the bridge knows the key.
        DecodeCase{"{\"name\":\"load_auth_session\"}", std::string(kSenderRefused)},
        DecodeCase{"{\"name\":\"load_auth_session\",\"sender\":\"0123abce\"}",
                   std::string(kSenderRefused)},
        DecodeCase{"{\"name\":\"load_auth_session\",\"sender\":\"0123abcd0\"}",
                   std::string(kSenderRefused)},
        DecodeCase{"{\"name\":\"load_auth_session\",\"sender\":\"\"}", std::string(kSenderRefused)},
        DecodeCase{"{\"name\":\"load_auth_session\",\"sender\":[\"0123abcd\"]}",
                   std::string(kSenderRefused)},
        // Brackets inside strings are not nesting.
        DecodeCase{"{\"name\":\"x\",\"args\":{\"t\":\"" + std::string(100'000, '[') + "\"}" +
                       kSender + "}",
                   ""},
        DecodeCase{"{\"name\":\"x\",\"args\":{\"t\":\"\\\"" + std::string(100, '{') + "\"}" +
                       kSender + "}",
                   ""},
        DecodeCase{nested(kMaxMessageDepth - 2), ""},
        DecodeCase{nested(kMaxMessageDepth - 1),
                   "invalid IPC message: nested deeper than 64 levels"},
        DecodeCase{nested(90'000), "invalid IPC message: nested deeper than 64 levels"},
        // A repeated key at the top: the parse would be chosen by the first "name" and the
        // command by the last, so a secret's message could be read by the plain parse.
        DecodeCase{"{\"name\":\"get_idle_time\",\"args\":{\"credential\":\"s\"},"
                   "\"name\":\"save_biometric_connector_credential\"" +
                       kSender + "}",
                   "invalid IPC message"},
        DecodeCase{"{\"name\":\"save_biometric_connector_credential\",\"args\":{},"
                   "\"name\":\"get_idle_time\"" +
                       kSender + "}",
                   "invalid IPC message"},
        DecodeCase{"{\"name\":\"get_idle_time\",\"args\":{},\"args\":{}" + kSender + "}",
                   "invalid IPC message"},
        DecodeCase{"{\"name\":\"get_idle_time\"" + kSender + kSender + "}", "invalid IPC message"},
        // Nor may a secret's message take any other shape than the page's own, name first.
        DecodeCase{"{ \"name\":\"save_biometric_connector_credential\",\"args\":{\"credential\":"
                   "\"s\"}" +
                       kSender + "}",
                   "invalid IPC message"},
        DecodeCase{
            "{\"args\":{\"credential\":\"s\"},\"name\":\"save_biometric_connector_credential\"" +
                kSender + "}",
            "invalid IPC message"},
        DecodeCase{"{\"name\":\"save_biometric_connector_credential\",\"args\":{\"credential\":"
                   "\"s\",\"credential\":\"t\"}" +
                       kSender + "}",
                   ""},
        // Repeated keys below the top are the command's to read.
        DecodeCase{"{\"name\":\"get_idle_time\",\"args\":{\"a\":1,\"a\":2}" + kSender + "}", ""}));

TEST(DecodeMessage, KeepsTheNameAndTheArguments) {
  auto decoded = decode_message(
      "{\"name\":\"log_updater_event\",\"args\":{\"event\":\"e\"}" + kSender + "}", kKey);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->name, "log_updater_event");
  EXPECT_EQ(decoded->args, Json({{"event", "e"}}));
  auto bare = decode_message("{\"name\":\"get_idle_time\"" + kSender + "}", kKey);
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->args, Json::object());
}

// Arguments of 300,000 keys, on both roads of the parse (the plain one and the wiping one of a
// secret's command): read in the order sent, repeated keys as the last one says. Read with a
// search per key they would take hours under the sanitizers.
TEST(DecodeMessage, ManyKeysAreReadInOrderWithoutASearchEach) {
  constexpr int kKeys = 300'000;
  for (const std::string name : {"get_idle_time", "save_biometric_connector_credential"}) {
    std::string text = "{\"name\":\"" + name + "\",\"args\":{";
    for (int i = 0; i < kKeys; ++i)
      text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k0\":\"last\"}" + kSender + "}";
    auto decoded = decode_message(text, kKey);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(decoded->args.size(), static_cast<std::size_t>(kKeys)) << name;
    EXPECT_EQ(decoded->args.begin().key(), "k0");
    EXPECT_EQ(decoded->args.begin().value(), "last");
    EXPECT_EQ(std::prev(decoded->args.end()).key(), "k" + std::to_string(kKeys - 1));
  }
}

TEST(DecodeMessage, NoKeyNoCall) {
  EXPECT_EQ(decode_message("{\"name\":\"get_idle_time\",\"sender\":\"\"}", "").error(),
            kSenderRefused);
}

TEST(DecodeMessage, RefusesAnOverLargeMessageUnread) {
  std::string text = "{\"name\":\"x\",\"args\":{\"t\":\"";
  text.append(kMaxMessageBytes, 'a');
  text.append("\"}}");
  auto decoded = decode_message(text, kKey);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error(), "invalid IPC message: larger than 67108864 bytes");
}

struct PageCase {
  std::string uri;
  bool app_page;
};

class AppPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(AppPage, OnlyTheAppOriginIsTheApp) {
  EXPECT_EQ(is_app_page("app://localhost/", GetParam().uri), GetParam().app_page) << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppPage,
    ::testing::Values(PageCase{"app://localhost/", true},
                      PageCase{"app://localhost/index.html#/x", true},
                      PageCase{"app://localhost", false}, PageCase{"app://localhost.evil/", false},
                      PageCase{"app://localhostx/", false}, PageCase{"APP://localhost/", false},
                      PageCase{"http://localhost/", false}, PageCase{"about:blank", false},
                      PageCase{"about:srcdoc", false}, PageCase{"", false}));

struct ReadCase {
  std::optional<std::string_view> origin;
  std::optional<std::string_view> mark;
  bool own;
};

class HeldBodyRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(HeldBodyRead, OnlyTheAppsOwnPageTakesAHeldBody) {
  EXPECT_EQ(is_own_page_read("app://localhost/", GetParam().origin, GetParam().mark),
            GetParam().own)
      << GetParam().origin.value_or("(no origin)") << " " << GetParam().mark.value_or("(no mark)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldBodyRead,
    ::testing::Values(
        // The page's own reads: same-origin, so WebKit sends no Origin; or its own origin.
        ReadCase{std::nullopt, "read", true}, ReadCase{"app://localhost", "read", true},
        // A sandboxed frame's script (opaque origin), or a page of another origin.
        ReadCase{"null", "read", false}, ReadCase{"http://localhost:8000", "read", false},
        ReadCase{"app://localhost.evil", "read", false},
        ReadCase{"app://localhost/", "read", false},
        // An image, a frame's address or a form carries no mark.
        ReadCase{std::nullopt, std::nullopt, false}, ReadCase{"null", std::nullopt, false},
        ReadCase{std::nullopt, "", false}, ReadCase{std::nullopt, "yes", false}));

}  // namespace
}  // namespace vz::bridge
