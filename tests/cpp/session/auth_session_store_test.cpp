// The session file on disk with an in-memory keyring: sealing, the legacy plain form, the folder
// and file modes, and the error text of each failing step.
#include "session/auth_session_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <fstream>

#include "common/files.h"
#include "fake_app_handle.h"
#include "fake_secret_store.h"
#include "scoped_temp_dir.h"
#include "session/session_seal.h"

namespace vz::session {
namespace {

using testing::FakeAppHandle;
using testing::FakeSecretStore;
using testing::ScopedTempDir;

// Runs save, load and clear against a real folder under a temporary directory, with the app handle
// and the keyring replaced by fakes. A typical test saves or plants a file, then checks the reply
// together with what is left on disk: the bytes, the modes and the number of entries. The fake
// keyring also counts lookups and stores and can be told to fail, which shows when the key is
// really needed. The data folder does not exist at first, so tests that need it earlier create it
// through write_file() or by hand. Error texts are compared whole, so any change of wording in the
// store shows up here.
class AuthSessionStore : public ::testing::Test {
 protected:
  AuthSessionStore() { app.data_dir = temp.path() / "share" / "com.rorivovare.verarozuzova"; }

  std::filesystem::path file() const { return app.data_dir / "auth_session.json"; }
  std::string file_bytes() const { return files::read_file(file()).value(); }
  void write_file(const std::string& bytes) {
    ASSERT_TRUE(files::create_directories(app.data_dir, 0700).ok());
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the test goes on. Opening it also empties an earlier file.
    std::ofstream(file(), std::ios::binary) << bytes;
  }

  ScopedTempDir temp;
  FakeAppHandle app;
  FakeSecretStore keyring;
};

// Keeps the permission, set-id and sticky bits and drops the file type, so the result compares
// directly with 0600 or 0700. A failed stat is reported without stopping the test, since ASSERT
// cannot be used in a function that returns a value.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST_F(AuthSessionStore, SaveSealsAndLoadReturnsTheSession) {
  const std::string token = "eyJhbGciOiJIUzI1NiJ9.secret-token-value";
  ASSERT_TRUE(save_auth_session(app, {token, "hr"}, keyring).ok());

  const std::string bytes = file_bytes();
  EXPECT_EQ(bytes.find(token), std::string::npos);
  EXPECT_EQ(bytes.find("secret-token"), std::string::npos);
  EXPECT_EQ(bytes.find("hr"), std::string::npos);
  EXPECT_FALSE(is_plain_form(bytes));
  EXPECT_EQ(mode_of(file()), 0600u);
  EXPECT_EQ(mode_of(app.data_dir), 0700u);
  // The key that sealed the file must have been stored under the expected target and label.
  EXPECT_EQ(keyring.label(std::string(kSessionKeyTarget)), kSessionKeyLabel);

  auto loaded = load_auth_session(app, keyring);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(to_compact_json(*loaded), R"({"token":")" + token + R"(","role":"hr"})");
}

TEST_F(AuthSessionStore, EachSaveReplacesTheFileAndKeepsOneKey) {
  ASSERT_TRUE(save_auth_session(app, {"first", "employee"}, keyring).ok());
  const auto key = keyring.get(std::string(kSessionKeyTarget));
  ASSERT_TRUE(save_auth_session(app, {"second", "admin"}, keyring).ok());
  EXPECT_EQ(keyring.get(std::string(kSessionKeyTarget)), key);
  // The second save must find the key of the first and use it again. A new key would raise this
  // count to 2.
  EXPECT_EQ(keyring.stores, 1);
  EXPECT_EQ(to_compact_json(*load_auth_session(app, keyring)),
            R"({"token":"second","role":"admin"})");
  // No temporary file is left beside it.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(app.data_dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(AuthSessionStore, LoadWithoutFileCreatesTheFolderAndRepliesNull) {
  auto loaded = load_auth_session(app, keyring);
  ASSERT_TRUE(loaded.ok());
  EXPECT_TRUE(loaded->is_null());
  EXPECT_TRUE(std::filesystem::is_directory(app.data_dir));
  EXPECT_EQ(mode_of(app.data_dir), 0700u);
  // With no file there is nothing to open, so the keyring must not be asked at all.
  EXPECT_EQ(keyring.lookups, 0);
}

TEST_F(AuthSessionStore, PlainLegacyFilesAreReadAndTheNextSaveSealsThem) {
  // The older form is an array of token and role by position. The blanks and the newline around it
  // check that surrounding whitespace does no harm.
  write_file("  [\"legacy-token\",\"hr\"]\n");
  auto loaded = load_auth_session(app, keyring);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(to_compact_json(*loaded), R"({"token":"legacy-token","role":"hr"})");
  EXPECT_EQ(keyring.lookups, 0);  // a plain file needs no key

  ASSERT_TRUE(save_auth_session(app, {"legacy-token", "hr"}, keyring).ok());
  EXPECT_FALSE(is_plain_form(file_bytes()));
  EXPECT_EQ(file_bytes().find("legacy-token"), std::string::npos);
}

TEST_F(AuthSessionStore, PlainObjectKeepsOnlyTokenAndRole) {
  // The role comes before the token and a nested extra field sits between them, yet the reply
  // holds just the two known fields, token first.
  write_file(R"({"role":"hr","extra":{"list":[1,{"x":null}]},"token":"t"})");
  EXPECT_EQ(to_compact_json(*load_auth_session(app, keyring)), R"({"token":"t","role":"hr"})");
}

struct BadFileCase {
  std::string content;
  std::string error;
};

class AuthSessionBadFiles : public AuthSessionStore,
                            public ::testing::WithParamInterface<BadFileCase> {};

// A load that fails must leave the file byte for byte as it was, neither deleting nor rewriting
// it.
TEST_P(AuthSessionBadFiles, FailAndStayOnDisk) {
  write_file(GetParam().content);
  auto loaded = load_auth_session(app, keyring);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), GetParam().error);
  EXPECT_EQ(file_bytes(), GetParam().content);
}

// Line and column count from 1: the first text is 13 characters long and fails at its closing
// brace, and in the second the stray x is character 26. The UTF-8 error counts bytes from 0, so
// the FF after [, the quote and a is byte 3. The last two texts do not start like JSON, so they
// are taken as sealed and fail for want of a key in the empty keyring.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthSessionBadFiles,
    ::testing::Values(
        BadFileCase{R"({"token":"t"})",
                    "Unable to parse auth session: missing field `role` at line 1 column 13"},
        BadFileCase{R"({"token":"t","role":"hr"}x)",
                    "Unable to parse auth session: trailing characters at line 1 column 26"},
        BadFileCase{R"(["a"])",
                    "Unable to parse auth session: invalid length 1, expected an array of two "
                    "strings at line 1 column 5"},
        BadFileCase{"[\"a\xFF\",\"hr\"]", "Unable to read auth session: invalid UTF-8 at byte 3"},
        BadFileCase{"",
                    "Unable to read auth session: the session key is not in the system keyring"},
        BadFileCase{"VZS1 not really sealed",
                    "Unable to read auth session: the session key is not in the system keyring"}));

TEST_F(AuthSessionStore, SealedFileOfAnotherKeyIsAReadError) {
  ASSERT_TRUE(save_auth_session(app, {"t", "hr"}, keyring).ok());
  FakeSecretStore other_user;
  // The other key has the right size, so the failure comes from opening the file and not from a
  // malformed key.
  other_user.put(std::string(kSessionKeyTarget), std::string(kKeySize, 'k'));
  auto loaded = load_auth_session(app, other_user);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(),
            "Unable to read auth session: the file was not protected with this user's key");
}

TEST_F(AuthSessionStore, TamperedFileIsAReadError) {
  ASSERT_TRUE(save_auth_session(app, {"token", "hr"}, keyring).ok());
  std::string bytes = file_bytes();
  // Flipping one bit in the middle is enough to make opening fail, and the error is the same as
  // for a wrong key.
  bytes[bytes.size() / 2] ^= 0x01;
  write_file(bytes);
  auto loaded = load_auth_session(app, keyring);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(),
            "Unable to read auth session: the file was not protected with this user's key");
}

TEST_F(AuthSessionStore, KeyringFailureSavesNothingAndKeepsTheOldFile) {
  ASSERT_TRUE(save_auth_session(app, {"old", "hr"}, keyring).ok());
  const std::string before = file_bytes();
  // The key is already stored, but looking it up now fails. The save has to stop there, before it
  // touches the old file.
  keyring.lookup_error = "Cannot autolaunch D-Bus without X11 $DISPLAY";
  auto saved = save_auth_session(app, {"new-token", "hr"}, keyring);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(),
            "Unable to save auth session: Cannot autolaunch D-Bus without X11 $DISPLAY");
  EXPECT_EQ(file_bytes(), before);
}

TEST_F(AuthSessionStore, NoKeyringMeansNoFileAtAll) {
  // The keyring is empty, so the first save has to store a new key, and that is the step that
  // fails. No session may reach the disk without a key kept for it, not even in plain form.
  keyring.store_error = "The name org.freedesktop.secrets was not provided by any .service files";
  auto saved = save_auth_session(app, {"token-text", "hr"}, keyring);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(),
            "Unable to save auth session: The name org.freedesktop.secrets was not provided by any "
            ".service files");
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// A write cut short (here by a file-size limit) must leave the earlier file whole and no
// temporary file behind.
TEST_F(AuthSessionStore, FailedWriteKeepsTheEarlierFile) {
  ASSERT_TRUE(save_auth_session(app, {"first-token", "hr"}, keyring).ok());
  const std::string before = file_bytes();

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with EFBIG, the error 27 expected below.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards. 16 bytes are
  // less than the token alone, so the write cannot complete.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto saved_again = save_auth_session(app, {"second-token-that-is-longer", "hr"}, keyring);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The limit and the handler are both put back before the first ASSERT, which could leave the
  // test early and carry them into later ones.
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(saved_again.ok());
  EXPECT_EQ(saved_again.error(), "Unable to save auth session: File too large (os error 27)");
  EXPECT_EQ(file_bytes(), before);
  EXPECT_EQ(to_compact_json(*load_auth_session(app, keyring)),
            R"({"token":"first-token","role":"hr"})");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(app.data_dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(AuthSessionStore, SaveOverAFolderFailsAndCleansUp) {
  // A folder that is not empty stands where the file belongs, so the save cannot put its file
  // there.
  ASSERT_TRUE(std::filesystem::create_directories(file() / "inside"));
  auto saved = save_auth_session(app, {"t", "hr"}, keyring);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Unable to save auth session: Is a directory (os error 21)");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(app.data_dir)) {
    (void)e;
    ++entries;
  }
  // The one entry left is the folder itself, so the failed save has removed whatever it wrote
  // beside it.
  EXPECT_EQ(entries, 1);
}

TEST_F(AuthSessionStore, ClearRemovesTheFileAndIsFineWithoutOne) {
  ASSERT_TRUE(save_auth_session(app, {"t", "hr"}, keyring).ok());
  ASSERT_TRUE(clear_auth_session(app).ok());
  EXPECT_FALSE(std::filesystem::exists(file()));
  // Clearing when no file is left counts as success and replies null, like the load after it.
  auto again = clear_auth_session(app);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again->is_null());
  EXPECT_TRUE(load_auth_session(app, keyring)->is_null());
}

TEST_F(AuthSessionStore, ClearFailureNamesTheSystemError) {
  ASSERT_TRUE(std::filesystem::create_directories(file()));  // a folder where the file would be
  auto cleared = clear_auth_session(app);
  ASSERT_FALSE(cleared.ok());
  EXPECT_EQ(cleared.error(), "Unable to clear auth session: Is a directory (os error 21)");
  auto loaded = load_auth_session(app, keyring);
  ASSERT_FALSE(loaded.ok());
  // The same folder makes loading fail too: it must not be taken for a missing file, which would
  // reply null.
  EXPECT_EQ(loaded.error(), "Unable to read auth session: Is a directory (os error 21)");
}

TEST_F(AuthSessionStore, FolderErrorsAreSharedByAllThree) {
  FakeAppHandle no_folder;  // the resolver has no answer
  const std::string unresolved = "Unable to resolve app data directory: unknown path";
  EXPECT_EQ(save_auth_session(no_folder, {"t", "r"}, keyring).error(), unresolved);
  EXPECT_EQ(load_auth_session(no_folder, keyring).error(), unresolved);
  EXPECT_EQ(clear_auth_session(no_folder).error(), unresolved);

  // A regular file named share blocks the path, as the data folder lies two levels below it.
  // Nothing has used app yet in this test, so the name is still free.
  std::ofstream(temp.path() / "share") << "a file where a folder belongs";
  const std::string not_a_folder =
      "Unable to create app data directory: Not a directory (os error 20)";
  EXPECT_EQ(save_auth_session(app, {"t", "r"}, keyring).error(), not_a_folder);
  EXPECT_EQ(load_auth_session(app, keyring).error(), not_a_folder);
  // Even clearing reports the folder error here instead of treating the unreachable file as
  // already gone.
  EXPECT_EQ(clear_auth_session(app).error(), not_a_folder);
}

TEST_F(AuthSessionStore, SaveNarrowsAFolderOthersCouldRead) {
  // The mode is set by chmod after creation, so the folder is 0755 whatever the umask of the test
  // run is.
  ASSERT_TRUE(std::filesystem::create_directories(app.data_dir));
  ::chmod(app.data_dir.c_str(), 0755);
  ASSERT_TRUE(save_auth_session(app, {"t", "hr"}, keyring).ok());
  EXPECT_EQ(mode_of(app.data_dir), 0700u);
}

TEST(SessionSeal, RoundTripAndPlainFormDetection) {
  SecureBytes key(kKeySize);
  // The key bytes count up from 0, a fixed key that needs no keyring.
  for (std::size_t i = 0; i < key.size(); ++i) key.data()[i] = static_cast<unsigned char>(i);
  auto sealed = seal_with_key(key, R"({"token":"t","role":"hr"})");
  ASSERT_TRUE(sealed.ok());
  auto sealed_again = seal_with_key(key, R"({"token":"t","role":"hr"})");
  EXPECT_NE(*sealed, *sealed_again);  // a fresh nonce every time
  EXPECT_EQ(open_with_key(key, *sealed)->view(), R"({"token":"t","role":"hr"})");
  // Dropping just the last byte must make opening fail rather than return a shortened text.
  EXPECT_FALSE(open_with_key(key, sealed->substr(0, sealed->size() - 1)).ok());

  // Plain means that the first character after spaces, tabs, carriage returns and newlines is { or
  // [. A vertical tab is not JSON whitespace, so it does not count as a blank, and an empty or
  // blank text is not plain.
  for (const auto& [text, plain] : std::vector<std::pair<std::string, bool>>{{"{}", true},
                                                                             {" \t\r\n[", true},
                                                                             {"", false},
                                                                             {"  ", false},
                                                                             {"VZS1", false},
                                                                             {"\v{", false},
                                                                             {"x{", false}}) {
    EXPECT_EQ(is_plain_form(text), plain) << text;
  }
}

}  // namespace
}  // namespace vz::session
