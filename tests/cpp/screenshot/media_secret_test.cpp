// The media secret file: taken only when it is a regular file of the user's that group and
// others cannot reach, its first line without the line end; every refusal names the file and
// never its content. And the environment's variable, which wins over the file.
#include "screenshot/media_secret.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "scoped_temp_dir.h"

namespace vz {
namespace {

namespace fs = std::filesystem;

// What stands at the secret's path. kNone leaves the folder in place without the file, while
// kNoFolder has the parent folder missing too.
enum class Kind { kFile, kSymlink, kDirectory, kFifo, kNone, kNoFolder };

struct SecretCase {
  std::string name;
  Kind kind;
  std::string content;
  mode_t mode;
  bool other_owner;
  std::optional<std::string> secret;  // the secret taken; nothing when none
  std::string refusal;                // part of the refusal's text; empty when not refused
};

// GoogleTest calls this to print a parameter; the name is enough to tell the row.
void PrintTo(const SecretCase& c, std::ostream* os) { *os << c.name; }

class MediaSecretFile : public ::testing::TestWithParam<SecretCase> {};

TEST_P(MediaSecretFile, TakesOnlyAFileOfTheUsersOwn) {
  const SecretCase& c = GetParam();
  vz::testing::ScopedTempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path folder = temp.path() / "config";
  fs::create_directories(folder);
  fs::path file = folder / kMediaSecretFileName;
  const fs::path target = temp.path() / "elsewhere";
  switch (c.kind) {
    case Kind::kFile:
    case Kind::kSymlink: {
      // For a link, the content and the mode go to the target, so the target itself would be
      // acceptable and only the link can cause the refusal.
      const fs::path written = c.kind == Kind::kFile ? file : target;
      std::ofstream(written, std::ios::binary) << c.content;
      // The mode is set after creation because the umask decides which bits a new file gets. The
      // stream above is a temporary, so the content is already written and closed here.
      ASSERT_EQ(::chmod(written.c_str(), c.mode), 0);
      if (c.kind == Kind::kSymlink) fs::create_symlink(target, file);
      break;
    }
    case Kind::kDirectory:
      fs::create_directory(file);
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      break;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A reader
    // that blocked would hang the test instead of failing it.
    case Kind::kFifo:
      ASSERT_EQ(::mkfifo(file.c_str(), c.mode), 0);
      // mkfifo also applies the umask to its mode, so the exact bits are set again.
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      break;
    case Kind::kNone:
      break;
    case Kind::kNoFolder:
      file = temp.path() / "absent" / kMediaSecretFileName;
      break;
  }
  // Changing a file's owner takes privileges, so the test keeps its own file and claims to be a
  // different user instead.
  const uid_t user = c.other_owner ? ::geteuid() + 1 : ::geteuid();

  const auto taken = read_media_secret_file(file, user);
  // An empty refusal means the call succeeds, either with a secret or with nothing: a file that
  // does not exist is no error.
  if (c.refusal.empty()) {
    ASSERT_TRUE(taken.ok()) << taken.error();
    EXPECT_EQ(*taken, c.secret);
    return;
  }
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(
      taken.error().rfind("The media host's API secret in " + file.string() + " is not used: ", 0),
      0u)
      << taken.error();
  EXPECT_NE(taken.error().find(c.refusal), std::string::npos) << taken.error();
  EXPECT_EQ(taken.error().find('\n'), std::string::npos) << "one line";
  // The first three characters of the content must not turn up in the message. Shorter contents
  // are skipped, since searching for an empty string would always find one.
  if (c.content.size() > 2) {
    EXPECT_EQ(taken.error().find(c.content.substr(0, 3)), std::string::npos) << taken.error();
  }
}

const std::string kSecret = "Abc123def456ghi789jkl012mno";

// Each of the modes 0640, 0604 and 0620 adds a single bit to 0600, so one bit for group or others
// is enough to refuse. The overlong row has 5000 bytes and no line end, beyond the limit of 4096.
INSTANTIATE_TEST_SUITE_P(
    Table, MediaSecretFile,
    ::testing::Values(
        SecretCase{"LineFeed", Kind::kFile, kSecret + "\n", 0600, false, kSecret, ""},
        SecretCase{"CarriageReturnLineFeed", Kind::kFile, kSecret + "\r\n", 0600, false, kSecret,
                   ""},
        SecretCase{"NoLineEnd", Kind::kFile, kSecret, 0600, false, kSecret, ""},
        SecretCase{"FirstLineOnlyBlanksAround", Kind::kFile, "  " + kSecret + "\t\nsecond\n", 0600,
                   false, kSecret, ""},
        SecretCase{"ReadOnlyForTheOwner", Kind::kFile, kSecret, 0400, false, kSecret, ""},
        SecretCase{"NoFile", Kind::kNone, "", 0, false, std::nullopt, ""},
        SecretCase{"NoFolder", Kind::kNoFolder, "", 0, false, std::nullopt, ""},
        SecretCase{"GroupMayRead", Kind::kFile, kSecret, 0640, false, std::nullopt, "mode 0640"},
        SecretCase{"OthersMayRead", Kind::kFile, kSecret, 0604, false, std::nullopt, "mode 0604"},
        SecretCase{"GroupMayWrite", Kind::kFile, kSecret, 0620, false, std::nullopt, "mode 0620"},
        SecretCase{"AnotherUsers", Kind::kFile, kSecret, 0600, true, std::nullopt,
                   "belongs to another user"},
        SecretCase{"SymbolicLinkToAGoodFile", Kind::kSymlink, kSecret, 0600, false, std::nullopt,
                   "symbolic link"},
        SecretCase{"Directory", Kind::kDirectory, "", 0700, false, std::nullopt,
                   "not a regular file"},
        SecretCase{"FifoDoesNotHoldTheStartUp", Kind::kFifo, "", 0600, false, std::nullopt,
                   "not a regular file"},
        SecretCase{"Empty", Kind::kFile, "", 0600, false, std::nullopt, "first line is empty"},
        SecretCase{"EmptyFirstLine", Kind::kFile, "\n" + kSecret + "\n", 0600, false, std::nullopt,
                   "first line is empty"},
        SecretCase{"BlanksOnly", Kind::kFile, " \r\n", 0600, false, std::nullopt,
                   "first line is empty"},
        SecretCase{"OverlongLine", Kind::kFile, std::string(5000, 'a'), 0600, false, std::nullopt,
                   "longer than 4096 bytes"}),
    [](const auto& info) { return info.param.name; });

TEST(MediaSecret, TheVariableWinsAndTheFileIsNotOpened) {
  vz::testing::ScopedTempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path file = temp.path() / kMediaSecretFileName;
  std::ofstream(file) << "FromTheFile\n";
  ::chmod(file.c_str(), 0644);  // would be refused

  // The file's mode would make any read of it an error, so a successful result shows that the
  // variable was taken without consulting the file.
  const auto from_variable = choose_media_secret("FromTheVariable", file, ::geteuid());
  ASSERT_TRUE(from_variable.ok()) << from_variable.error();
  EXPECT_EQ(*from_variable, std::optional<std::string>("FromTheVariable"));

  ::chmod(file.c_str(), 0600);
  // A null pointer and an empty string must both count as unset and fall back to the file, whose
  // mode is acceptable by now. The cast gives both list elements the same type, which the loop
  // needs to deduce the list.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    const auto from_file = choose_media_secret(unset, file, ::geteuid());
    ASSERT_TRUE(from_file.ok()) << from_file.error();
    EXPECT_EQ(*from_file, std::optional<std::string>("FromTheFile")) << (unset ? "empty" : "unset");
  }
}

}  // namespace
}  // namespace vz
