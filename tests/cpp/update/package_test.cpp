// Update packages: the executable or an archive holding it, and the replacement of the
// installed executable.
#include "update/package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_files.h"

namespace vz::update {
namespace {

using namespace testing_support;

// Builds small executables and tar archives in a temporary folder and passes them to
// extract_executable and install_executable. The extraction tests expect the exact bytes of the
// named file, or an error that contains a given phrase. The install tests compare the target's
// content, its mode and the number of folder entries before and after. Each test gets its own
// folder, which TearDown removes. The string here is 307 bytes, a 7-byte ELF start and 300 filler
// bytes, and its literal is split because \x7f followed by E would be read as one longer hex
// escape.
const std::string kSmallExecutable = std::string(
                                         "\x7f"
                                         "ELF\x02\x01\x01",
                                         7) +
                                     std::string(300, '\x5a');

class Package : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_dir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // An archive made by tar(1) holding `files` (name -> content) under a sub-folder.
  std::string archive(const std::map<std::string, std::string>& files, const char* flags) {
    const auto root = dir_ / "root";
    // Only this folder is made, so the names in `files` must be plain file names without a folder
    // part.
    std::filesystem::create_directories(root / "bundle");
    for (const auto& [name, content] : files) write_file(root / "bundle" / name, content);
    const auto out = dir_ / "package.tar";
    // `flags` has to end in f, because the next word on the command line is the output file. With
    // -C the entries are stored as bundle/NAME, so the wanted file never lies at the top of the
    // archive.
    EXPECT_TRUE(run("tar -C " + quoted(root) + " " + flags + " " + quoted(out) + " bundle"));
    // The next call starts from an empty tree. Otherwise the README of one archive would also end
    // up in the next.
    std::filesystem::remove_all(root);
    return read_file(out);
  }

  std::filesystem::path dir_;
};

TEST_F(Package, FindsTheExecutable) {
  VZ_NEEDS(have_program("tar"), "tar");
  struct Case {
    const char* name;
    std::string package;
  };
  const Case cases[] = {
      {"the executable itself", kSmallExecutable},
      {"a .tar.gz", archive({{"README", "notes"}, {"veraro-zuzova", kSmallExecutable}}, "-czf")},
      {"a plain .tar", archive({{"veraro-zuzova", kSmallExecutable}}, "-cf")},
  };
  for (const auto& c : cases) {
    auto executable = extract_executable(c.package, "veraro-zuzova");
    ASSERT_TRUE(executable) << c.name << ": " << executable.error();
    EXPECT_EQ(*executable, kSmallExecutable) << c.name;
  }
}

TEST_F(Package, RefusesPackagesWithoutAnExecutable) {
  VZ_NEEDS(have_program("tar"), "tar");
  std::string truncated = archive({{"veraro-zuzova", kSmallExecutable}}, "-czf");
  // Half of the gzip stream keeps its header but loses its end. The input still looks like an
  // archive, and the expected error differs from the one for the script.
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char* name;
    std::string package;
    const char* error;
  };
  const Case cases[] = {
      {"a script", "#!/bin/sh\necho hi\n", "neither an executable"},
      {"an archive without it", archive({{"other", kSmallExecutable}}, "-czf"),
       "no file named veraro-zuzova"},
      {"an archive holding a script under the name",
       archive({{"veraro-zuzova", "#!/bin/sh\n"}}, "-czf"), "not an executable"},
      {"a truncated archive", truncated, "truncated"},
  };
  for (const auto& c : cases) {
    auto executable = extract_executable(c.package, "veraro-zuzova");
    ASSERT_FALSE(executable) << c.name;
    EXPECT_NE(executable.error().find(c.error), std::string::npos)
        << c.name << ": " << executable.error();
  }
}

TEST_F(Package, InstallReplacesTheExecutableAndKeepsItsMode) {
  const auto target = dir_ / "veraro-zuzova";
  write_file(target, "old");
  // Setting the mode explicitly makes the test independent of the umask that write_file ran under.
  ASSERT_EQ(chmod(target.c_str(), 0750), 0);
  ASSERT_TRUE(install_executable(kSmallExecutable, target));
  EXPECT_EQ(read_file(target), kSmallExecutable);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
      << "no temporary file is left";
}

TEST_F(Package, AFailedInstallLeavesTheOldExecutable) {
  // The superuser can write into a 0500 folder, so the install would not fail there.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const auto target = dir_ / "veraro-zuzova";
  write_file(target, "old");
  // No entry can be created or renamed in the folder now, while the old file keeps its own mode.
  ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
  auto status = install_executable(kSmallExecutable, target);
  // Write permission comes back before the first ASSERT, which may leave the test early. TearDown
  // could not empty the folder without it.
  chmod(dir_.c_str(), 0700);
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().find("Unable to install update: "), std::string::npos);
  EXPECT_EQ(read_file(target), "old");
}

TEST_F(Package, AFailedRenameLeavesNoTemporaryFile) {
  // A folder in the target's place cannot be replaced by a file.
  const auto target = dir_ / "veraro-zuzova";
  std::filesystem::create_directories(target / "inside");
  auto status = install_executable(kSmallExecutable, target);
  ASSERT_FALSE(status);
  EXPECT_TRUE(std::filesystem::is_directory(target));
  // The iterator does not descend, so the count of 1 is the target folder itself and `inside` is
  // not counted.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace vz::update
