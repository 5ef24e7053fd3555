// The wiping of a secret's copies: the helper that zeroes a text's whole buffer, and the taking of
// a secret argument out of a command's arguments, which leaves no copy in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bridge/bridge_message.h"
#include "commands/command_args.h"
#include "common/secure_bytes.h"
#include "credentials/connector_credential.h"
#include "fake_secret_store.h"

namespace vz {
namespace {

bool zeros(const char* bytes, std::size_t count) {
  return std::all_of(bytes, bytes + count, [](char c) { return c == '\0'; });
}

TEST(WipeText, ZeroesTheWholeBufferAndKeepsTheLength) {
  std::string text(300, 's');
  text.resize(40);  // the buffer still holds 260 old bytes past the length
  const char* buffer = text.data();
  const std::size_t capacity = text.capacity();
  wipe_text(text);
  EXPECT_EQ(text.data(), buffer);
  EXPECT_EQ(text.size(), 40u);
  EXPECT_TRUE(zeros(buffer, capacity));
}

TEST(WipeText, ZeroesAShortTextInPlace) {
  std::string text = "short-secret";  // held inside the string object
  const char* buffer = text.data();
  wipe_text(text);
  EXPECT_TRUE(zeros(buffer, text.capacity()));
}

struct ArgCase {
  std::string name;
  std::string secret;
};

class SecretArgument : public ::testing::TestWithParam<ArgCase> {};

// The bridge message as the page sends it, decoded, the argument taken and saved: neither the
// arguments nor the command's copy keep the text.
TEST_P(SecretArgument, LeavesNoCopyInTheArgumentsOrTheCommand) {
  const std::string secret = GetParam().secret;
  const std::string message =
      R"({"name":"save_biometric_connector_credential","args":{"credential":)" +
      to_compact_json(Json(secret)) + R"(},"sender":"key"})";
  auto decoded = bridge::decode_message(message, "key");
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  std::optional<Json> args = std::move(decoded->args);
  const std::string& stored = (*args)["credential"].get_ref<const std::string&>();
  const char* arg_buffer = stored.data();
  const bool arg_inline = stored.capacity() < 16;

  auto taken = take_text_arg("save_biometric_connector_credential", "credential", args);
  ASSERT_TRUE(taken.ok()) << taken.error();
  EXPECT_EQ(*taken, secret);
  EXPECT_EQ(to_compact_json(*args).find(secret), std::string::npos);
  // A short text was copied out of the argument's own buffer, which is now zero; a long one was
  // moved, buffer and all, into the command's copy.
  if (arg_inline) {
    EXPECT_TRUE(zeros(arg_buffer, secret.size()));
  } else {
    EXPECT_EQ(taken->data(), arg_buffer);
  }

  testing::FakeSecretStore keyring;
  const char* command_buffer = taken->data();
  const std::size_t capacity = taken->capacity();
  auto saved = credentials::save_connector_credential(*taken, keyring);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(keyring.get(std::string(credentials::kConnectorTarget)), secret);
  EXPECT_TRUE(zeros(command_buffer, capacity));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecretArgument,
    ::testing::Values(
        ArgCase{"short", "s3cr3t"},
        ArgCase{
            "credential_json",
            R"({"installation_id":"3f0c2f4e-8a51-4a43-9b1e-0c6e1f2d7a90","connector_secret":"cs-0123456789abcdef0123456789abcdef"})"},
        ArgCase{"bytes_2048", std::string(2048, 'k')}),
    [](const auto& info) { return info.param.name; });

// The arguments of a call dropped unrun: every text zeroed where it lies, nested ones included.
TEST(SecretArgument, ADroppedCallsArgumentsAreZeroedInPlace) {
  const std::string secret(200, 'k');
  std::optional<Json> args = Json{{"credential", secret}, {"more", Json::array({secret, 7})}};
  const std::string& top = (*args)["credential"].get_ref<const std::string&>();
  const std::string& nested = (*args)["more"][0].get_ref<const std::string&>();
  const char* top_buffer = top.data();
  const char* nested_buffer = nested.data();
  wipe_arg_texts(args);
  EXPECT_TRUE(zeros(top_buffer, secret.size()));
  EXPECT_TRUE(zeros(nested_buffer, secret.size()));
  EXPECT_EQ((*args)["more"][1], 7);
  std::optional<Json> none;
  wipe_arg_texts(none);  // a call without arguments
}

TEST(SecretArgument, OtherArgumentsAreLeftAlone) {
  std::optional<Json> args = Json{{"credential", 5}};
  auto taken = take_text_arg("save_biometric_connector_credential", "credential", args);
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.error(),
            "invalid args `credential` for command `save_biometric_connector_credential`: "
            "invalid type: integer `5`, expected a string");
  EXPECT_EQ((*args)["credential"], 5);
}

}  // namespace
}  // namespace vz
