// One user's kept-records file: the order and replacement of entries, damaged files read back
// and kept aside, the bounds, and failed writes that leave the old file whole.
#include "records/kept_records.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "common/files.h"
#include "scoped_temp_dir.h"

namespace vz::records {
namespace {

using testing::ScopedTempDir;

class KeptRecords : public ::testing::Test {
 protected:
  KeptRecords() : file(temp.path() / (user_file_stem("employee@veraro.test") + ".json")) {}

  std::vector<KeptEntry> load_file() { return load(file, collect); }
  Status put(std::vector<KeptEntry> entries, std::vector<std::string> drop = {}) {
    return update(file, std::move(entries), drop, collect);
  }
  std::string ids() {
    std::string out;
    for (const KeptEntry& e : load_file()) out += e.id + "=" + to_compact_json(e.record) + " ";
    return out;
  }
  void write_raw(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  std::string raw() { return files::read_file(file).value(); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(temp.path())) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  ScopedTempDir temp;
  std::filesystem::path file;
  std::vector<std::string> warnings;
  Warn collect = [this](std::string_view line) { warnings.emplace_back(line); };
};

KeptEntry entry(std::string id, Json record) { return KeptEntry{std::move(id), std::move(record)}; }

TEST(KeptRecordsName, TheFileIsNamedByTheHashOfTheUser) {
  EXPECT_EQ(user_file_stem("employee@veraro.test"),
            "abaf0f8e5d8e338b5b63fea0f21e6422751fa5696a6b72f27af9dc825c98daa1");
  EXPECT_EQ(user_file("/data/kept-records", "../../etc/passwd\n").parent_path(),
            "/data/kept-records");
  EXPECT_EQ(user_file("/d", "a/b").filename().string().size(), 64u + 5u);
}

TEST_F(KeptRecords, NoFileIsNoEntries) {
  EXPECT_TRUE(load_file().empty());
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(names().empty()) << "a load writes nothing";
}

TEST_F(KeptRecords, EntriesKeepTheOrderFirstKeptAndAPutReplacesInPlace) {
  ASSERT_TRUE(
      put({entry("a", 1), entry("b", Json::parse(R"({"x":[1,null]})")), entry("c", "t")}).ok());
  ASSERT_TRUE(put({entry("b", 2), entry("d", nullptr)}, {"a"}).ok());
  EXPECT_EQ(ids(), "b=2 c=\"t\" d=null ");
  // A drop of an unknown id changes nothing; a drop and a put of one id in one call keeps the put.
  ASSERT_TRUE(put({entry("c", 3)}, {"zz", "c"}).ok());
  EXPECT_EQ(ids(), "b=2 d=null c=3 ");
  ASSERT_TRUE(put({}, {"b", "c", "d"}).ok());
  EXPECT_EQ(ids(), "");
  EXPECT_TRUE(warnings.empty());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(names().size(), 1u) << "no temporary file is left";
}

// Each case: the file's bytes, the entries read back, whether it is moved aside.
struct DamageCase {
  const char* name;
  std::string bytes;
  std::string read_back;
  bool moved_aside;
};

class DamagedFile : public KeptRecords, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, WhatCanBeReadIsKeptAndTheRestIsNeverDestroyed) {
  const DamageCase& c = GetParam();
  write_raw(c.bytes);
  EXPECT_EQ(ids(), c.read_back);
  ASSERT_FALSE(warnings.empty());
  for (const std::string& line : warnings) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << "a warning quotes content: " << line;
  }
  const std::filesystem::path aside = file.string() + ".bad";
  EXPECT_EQ(std::filesystem::exists(aside), c.moved_aside);
  if (c.moved_aside) {
    EXPECT_EQ(files::read_file(aside).value(), c.bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(raw(), file_text(load_file())) << "what was read back is a sound file again";
  }
  // The store goes on from what was read back.
  ASSERT_TRUE(put({entry("new", true)}).ok());
  EXPECT_EQ(ids(), c.read_back + "new=true ");
}

const std::string kLine1 = R"({"id":"a","record":{"secret":1}})";
const std::string kLine2 = R"({"id":"b","record":[2,"secret"]})";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(DamageCase{"CutShort",
                                 "[\n" + kLine1 + ",\n" + kLine2 + ",\n{\"id\":\"c\",\"rec",
                                 R"(a={"secret":1} b=[2,"secret"] )", true},
                      DamageCase{"OneLineOverwritten",
                                 "[\n" + kLine1 + ",\n\x01\x02secret\xFF,\n" + kLine2 + "\n]\n",
                                 R"(a={"secret":1} b=[2,"secret"] )", true},
                      DamageCase{"NotTheStoresForm", R"({"a":{"secret":1}})", "", true},
                      DamageCase{"Binary", std::string("\x89PNG\0\0secret", 11), "", true},
                      DamageCase{"BadEntriesInASoundArray",
                                 "[null, 5, \"secret\", {\"id\":7,\"record\":1}, {\"id\":\"x\"}, " +
                                     kLine1 +
                                     ", {\"id\":\"a\",\"record\":\"secret again\"}, {\"id\":\"" +
                                     std::string(129, 'i') + "\",\"record\":0}, " + kLine2 + "]",
                                 R"(a={"secret":1} b=[2,"secret"] )", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptRecords, EachDamagedFileIsKeptAsideUnderItsOwnName) {
  for (int i = 0; i < kMaxAsideCopies + 2; ++i) {
    write_raw("damaged " + std::to_string(i));
    EXPECT_TRUE(load_file().empty());
  }
  EXPECT_EQ(files::read_file(file.string() + ".bad").value(), "damaged 0");
  EXPECT_EQ(files::read_file(file.string() + ".bad.1").value(), "damaged 1");
  // Past the last name, the last one holds the latest.
  EXPECT_EQ(files::read_file(file.string() + ".bad.9").value(), "damaged 11");
}

TEST_F(KeptRecords, AFileThatCannotBeReadIsNeverReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory(file));
  EXPECT_TRUE(load_file().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Is a directory (os error 21)"), std::string::npos) << warnings[0];
  auto saved = put({entry("a", 1)});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "The kept records could not be saved: Is a directory (os error 21)");
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(KeptRecords, TheStoreRefusesToPassItsBoundsAndKeepsWhatItHeld) {
  std::vector<KeptEntry> many;
  for (std::size_t i = 0; i < kMaxEntries; ++i) many.push_back(entry("s" + std::to_string(i), i));
  ASSERT_TRUE(put(many).ok());
  const std::string full = raw();

  auto one_more = put({entry("last", 0)});
  ASSERT_FALSE(one_more.ok());
  EXPECT_EQ(one_more.error(),
            "The kept records could not be saved: it would hold 2001 records, more than 2000");
  EXPECT_EQ(raw(), full) << "a refused change leaves the file whole, drops included";
  auto with_drop = put({entry("last", 0)}, {"s0"});
  EXPECT_TRUE(with_drop.ok()) << "a drop in the same call makes room";

  ASSERT_TRUE(put({},
                  [] {
                    std::vector<std::string> all;
                    for (std::size_t i = 1; i < kMaxEntries; ++i)
                      all.push_back("s" + std::to_string(i));
                    all.push_back("last");
                    return all;
                  }())
                  .ok());
  const std::string big(kMaxFileBytes / 2, 'x');
  ASSERT_TRUE(put({entry("half", big)}).ok());
  auto too_big = put({entry("other half", big)});
  ASSERT_FALSE(too_big.ok());
  EXPECT_EQ(too_big.error().rfind("The kept records could not be saved: it would hold ", 0), 0u)
      << too_big.error();
  EXPECT_NE(too_big.error().find(" bytes, more than 4194304"), std::string::npos);
  EXPECT_EQ(ids().size(), std::string("half=\"\" ").size() + big.size());

  auto long_id = put({entry(std::string(kMaxIdLength + 1, 'i'), 1)});
  ASSERT_FALSE(long_id.ok());
  EXPECT_EQ(long_id.error(),
            "The kept records could not be saved: an id is longer than 128 characters");
  EXPECT_TRUE(put({entry(std::string(kMaxIdLength, 'i'), 1)}).ok());
}

TEST_F(KeptRecords, AWriteTheFileSystemRefusesIsReportedAndTheOldFileStays) {
  ASSERT_TRUE(put({entry("a", 1)}).ok());
  const std::string before = raw();

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = before.size() + 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto refused = put({entry("b", std::string(64, 'b'))});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "The kept records could not be saved: File too large (os error 27)");
  EXPECT_EQ(raw(), before);
  EXPECT_EQ(names().size(), 1u) << "the temporary file is removed";
}

// A full disk for real: a small tmpfs in a mount namespace of a child process. Machines that
// allow no mount namespace cannot run it.
TEST_F(KeptRecords, AFullDiskIsReported) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() != 0 && ::unshare(CLONE_NEWUSER) != 0) ::_exit(3);
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(3);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(3);
    if (::mount("tmpfs", temp.path().c_str(), "tmpfs", 0, "size=64k") != 0) ::_exit(3);
    Warn ignore = [](std::string_view) {};
    if (!update(file, {entry("a", 1)}, {}, ignore).ok()) ::_exit(4);
    const std::string before = files::read_file(file).value();
    auto full = update(file, {entry("b", std::string(256 * 1024, 'b'))}, {}, ignore);
    if (full.ok()) ::_exit(5);
    if (full.error() !=
        "The kept records could not be saved: No space left on device (os error 28)") {
      ::_exit(6);
    }
    if (files::read_file(file).value() != before) ::_exit(7);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace on this machine";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "4: first write failed, 5: full disk not seen, "
                                       "6: other text, 7: old file changed";
}

}  // namespace
}  // namespace vz::records
