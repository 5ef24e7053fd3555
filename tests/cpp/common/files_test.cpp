// Group and other permissions taken off a folder and all below it: folders to 0700, files to
// 0600, links neither changed nor followed.
#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vz {
namespace {

// The tests build small trees under a fresh temporary folder, set the modes with chmod, run
// restrict_tree_to_owner on a folder and read the modes back through this helper. lstat reports on
// a link itself, not on its target, and the mask 07777 drops the file type bits, so the result
// compares directly with values such as 0700.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class RestrictTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable string, and
    // it holds the real path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "vz-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void make_file(const std::filesystem::path& path, mode_t mode) {
    // The mode is set after the file is created, because creation is subject to the umask: under
    // 022 an asked-for 0666 would end as 0644.
    std::ofstream(path) << "x";
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }

  std::filesystem::path root_;
};

TEST_F(RestrictTree, FoldersAndFilesAtEveryDepthLoseGroupAndOtherPermissions) {
  const auto data = root_ / "webkit";
  std::filesystem::create_directories(data / "localstorage" / "deep");
  for (const auto& folder : {data, data / "localstorage", data / "localstorage" / "deep"}) {
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  }
  make_file(data / "salt", 0644);
  make_file(data / "localstorage" / "app.sqlite3", 0664);
  make_file(data / "localstorage" / "deep" / "wal", 0666);
  make_file(data / "already", 0600);
  // The owner's own bits stay: 0755 loses group and other and becomes 0700, where 0644 becomes
  // 0600.
  make_file(data / "tool", 0755);

  files::restrict_tree_to_owner(data);

  const struct {
    std::filesystem::path path;
    mode_t mode;
  } expected[] = {
      {data, 0700},
      {data / "localstorage", 0700},
      {data / "localstorage" / "deep", 0700},
      {data / "salt", 0600},
      {data / "localstorage" / "app.sqlite3", 0600},
      {data / "localstorage" / "deep" / "wal", 0600},
      {data / "already", 0600},
      {data / "tool", 0700},
  };
  for (const auto& e : expected) EXPECT_EQ(mode_of(e.path), e.mode) << e.path;
}

TEST_F(RestrictTree, ALinkIsNeitherChangedNorFollowed) {
  const auto data = root_ / "webkit";
  const auto outside = root_ / "outside";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(outside);
  ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
  make_file(outside / "shared", 0644);
  std::filesystem::create_directory_symlink(outside, data / "to-folder");
  std::filesystem::create_symlink(outside / "shared", data / "to-file");

  files::restrict_tree_to_owner(data);

  EXPECT_EQ(mode_of(outside), 0755u);
  EXPECT_EQ(mode_of(outside / "shared"), 0644u);
  // The folder holding the links did change, so the untouched modes outside are not the result of
  // a call that did nothing.
  EXPECT_EQ(mode_of(data), 0700u);
}

TEST_F(RestrictTree, AMissingFolderIsNoFault) {
  // An exception here would fail the test, and the call must not create the folder either.
  files::restrict_tree_to_owner(root_ / "none");
  EXPECT_FALSE(std::filesystem::exists(root_ / "none"));
}

}  // namespace
}  // namespace vz
