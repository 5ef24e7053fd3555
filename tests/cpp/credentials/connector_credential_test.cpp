// The connector credential over an in-memory keyring: the byte bounds, zeroing of the host's
// copy, not-found as null, and the error texts.
#include "credentials/connector_credential.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_secret_store.h"

namespace vz::credentials {
namespace {

using testing::FakeSecretStore;

// Save, load and clear run against an in-memory FakeSecretStore, which a test fills with put,
// reads with get, or makes fail by setting one of its error texts. Save works on the caller's own
// string and zeroes it whether the write is done, refused or failed. Load and clear answer with a
// result holding a JSON value, null when nothing is stored.
const std::string kTarget(kConnectorTarget);

// True for an empty string too, so BoundIsOnBytes also compares the length.
bool all_zero(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == '\0'; });
}

std::string repeat(const std::string& unit, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct SizeCase {
  std::string name;
  std::string text;
  bool accepted;
};

class CredentialSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CredentialSizes, BoundIsOnBytes) {
  FakeSecretStore keyring;
  // An entry is there beforehand, so a refused save can be seen to leave it alone. put does not
  // count in stores, which must still be 0 after a refusal.
  keyring.put(kTarget, "earlier");
  std::string credential = GetParam().text;
  // Taken before the save: a string that was merely emptied would pass all_zero.
  const std::size_t size = credential.size();
  auto saved = save_connector_credential(credential, keyring);
  EXPECT_EQ(credential.size(), size);
  EXPECT_TRUE(all_zero(credential));
  if (GetParam().accepted) {
    ASSERT_TRUE(saved.ok()) << saved.error();
    // Compared with the parameter, since credential holds only zeros by now.
    EXPECT_EQ(keyring.get(kTarget), GetParam().text);
    EXPECT_EQ(load_connector_credential(keyring)->get<std::string>(), GetParam().text);
  } else {
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "Invalid biometric connector credential.");
    EXPECT_EQ(keyring.get(kTarget), "earlier");
    EXPECT_EQ(keyring.stores, 0);
  }
}

// Lengths from 1 to 2048 bytes pass. A character of two bytes shows that characters are not what
// is counted: 1024 of them make 2048 bytes and pass, 1025 make 2050 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CredentialSizes,
    ::testing::Values(SizeCase{"empty", "", false}, SizeCase{"one_byte", "x", true},
                      SizeCase{"bytes_2048", std::string(2048, 'a'), true},
                      SizeCase{"bytes_2049", std::string(2049, 'a'), false},
                      SizeCase{"two_byte_chars_1024", repeat("\xC3\xA9", 1024), true},
                      SizeCase{"two_byte_chars_1025", repeat("\xC3\xA9", 1025), false},
                      SizeCase{"json", R"({"installation_id":"abc","secret":"s"})", true}),
    [](const auto& info) { return info.param.name; });

TEST(ConnectorCredential, FailedWriteStillZeroesAndNamesTheCause) {
  FakeSecretStore keyring;
  // Makes the fake's write fail with this text, which the command must append to its own fixed
  // prefix.
  keyring.store_error = "Cannot create an item in a locked collection";
  std::string credential = "secret-credential";
  auto saved = save_connector_credential(credential, keyring);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(),
            "Unable to save the trusted connector in the system keyring: Cannot create an item in "
            "a locked collection");
  EXPECT_TRUE(all_zero(credential));
  EXPECT_EQ(saved.error().find("secret-credential"), std::string::npos);
}

TEST(ConnectorCredential, StoredUnderTheTargetWithItsLabel) {
  FakeSecretStore keyring;
  std::string credential = "c";
  ASSERT_TRUE(save_connector_credential(credential, keyring).ok());
  EXPECT_EQ(keyring.label(kTarget), "Veraro Zuzova HR Connector");
}

TEST(ConnectorCredential, LoadReadsNullTextOrInvalid) {
  FakeSecretStore keyring;
  auto none = load_connector_credential(keyring);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->is_null());

  // An entry with empty text is not the same as no entry: it loads as an empty JSON string, not as
  // null.
  keyring.put(kTarget, "");
  EXPECT_EQ(to_compact_json(*load_connector_credential(keyring)), R"("")");

  keyring.put(kTarget, "ok \xE2\x82\xAC");
  EXPECT_EQ(load_connector_credential(keyring)->get<std::string>(), "ok \xE2\x82\xAC");

  // The byte FF never occurs in UTF-8, so this entry cannot become a JSON text. The second load
  // must fail as the first did; had the first removed the entry, the second would give null.
  keyring.put(kTarget, "bad \xFF bytes");
  for (int i = 0; i < 2; ++i) {
    auto invalid = load_connector_credential(keyring);
    ASSERT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.error(), "The trusted biometric connector credential is invalid.");
  }
  EXPECT_EQ(keyring.get(kTarget), "bad \xFF bytes");  // the entry is left as it was

  // The invalid entry is still stored, yet the failed lookup is what gets reported.
  keyring.lookup_error = "The name is not activatable";
  EXPECT_EQ(load_connector_credential(keyring).error(),
            "Unable to read the trusted connector from the system keyring: The name is not "
            "activatable");
}

TEST(ConnectorCredential, ClearIsNullEvenTwiceAndReportsRefusals) {
  FakeSecretStore keyring;
  std::string credential = "c";
  ASSERT_TRUE(save_connector_credential(credential, keyring).ok());
  // The first pass removes the entry and the second finds none; both answer null.
  for (int i = 0; i < 2; ++i) {
    auto cleared = clear_connector_credential(keyring);
    ASSERT_TRUE(cleared.ok());
    EXPECT_TRUE(cleared->is_null());
  }
  EXPECT_TRUE(load_connector_credential(keyring)->is_null());

  // Nothing is stored any more, but a refusal from the keyring must still come back as an error
  // and not as the null of a missing entry.
  keyring.remove_error = "the item is still in the keyring (its collection is locked)";
  EXPECT_EQ(clear_connector_credential(keyring).error(),
            "Unable to remove the trusted connector from the system keyring: the item is still in "
            "the keyring (its collection is locked)");
}

}  // namespace
}  // namespace vz::credentials
