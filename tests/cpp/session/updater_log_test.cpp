// The updater log: its time format, its lines and the append with every failing step's text.
#include "session/updater_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "common/files.h"
#include "fake_app_handle.h"
#include "scoped_temp_dir.h"

namespace vz::session {
namespace {

using std::chrono::nanoseconds;
using std::chrono::system_clock;
using testing::FakeAppHandle;
using testing::ScopedTempDir;
using namespace std::string_literals;

// 2026-12-14T17:09:12Z
constexpr long long kSeconds = 1797268152;

// The cast is needed because the clock's own tick may be coarser than a nanosecond, and then the
// sum doesn't convert implicitly. The cases that expect nine digits rely on a clock that counts
// nanoseconds.
system_clock::time_point at(long long seconds, long long nanos) {
  return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
      std::chrono::seconds(seconds) + nanoseconds(nanos)));
}

// The fraction has 0, 3, 6 or 9 digits, the shortest of these that loses nothing. For example,
// 250'000'000 ns is a whole number of milliseconds and gives .250, while 123'456'700 ns isn't even
// a whole number of microseconds and needs all nine digits, trailing zeros included.
TEST(UpdaterLogTime, FractionHasTheFewestDigitsThatHoldIt) {
  const std::vector<std::pair<long long, std::string>> cases = {
      {0, "2026-12-14T17:09:12+00:00"},
      {250'000'000, "2026-12-14T17:09:12.250+00:00"},
      {1'000'000, "2026-12-14T17:09:12.001+00:00"},
      {123'456'000, "2026-12-14T17:09:12.123456+00:00"},
      {1'000, "2026-12-14T17:09:12.000001+00:00"},
      {123'456'700, "2026-12-14T17:09:12.123456700+00:00"},
      {1, "2026-12-14T17:09:12.000000001+00:00"},
      {999'999'999, "2026-12-14T17:09:12.999999999+00:00"},
  };
  for (const auto& [nanos, text] : cases) EXPECT_EQ(format_log_time(at(kSeconds, nanos)), text);
  EXPECT_EQ(format_log_time(at(0, 0)), "1970-01-01T00:00:00+00:00");
  EXPECT_EQ(format_log_time(at(951782400, 0)), "2000-02-29T00:00:00+00:00");  // leap day
  // The offset is spelled +00:00, not Z, also when there is a fraction.
  EXPECT_EQ(format_log_time(at(kSeconds, 5'000'000)).find('Z'), std::string::npos);
}

// Missing details and empty details give the same line, with the blank after the bracket kept.
// Each control character becomes one blank, so \r\n turns into two, and a two-byte character such
// as U+0085 turns into one. A newline inside the event name therefore can't begin a second entry.
// U+00A0 and U+2028 aren't control characters and stay. The s suffix on the long literal keeps the
// text after its embedded zero byte.
TEST(UpdaterLogLine, BuildsOneLineWhateverTheTexts) {
  const auto t = at(kSeconds, 123'456'700);
  const std::string time = "2026-12-14T17:09:12.123456700+00:00";
  struct Case {
    std::string event;
    std::optional<std::string> details;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"check_finished", R"({"available":false})",
       time + " [check_finished] {\"available\":false}\n"},
      {"relaunch", std::nullopt, time + " [relaunch] \n"},
      {"", std::nullopt, time + " [] \n"},
      {"error", "a\r\nb\nc\rd", time + " [error] a  b c d\n"},
      {"forged\n2026-01-01T00:00:00+00:00 [done", "x",
       time + " [forged 2026-01-01T00:00:00+00:00 [done] x\n"},
      {"e", "", time + " [e] \n"},
      // Every other control character too, each one a blank; other text is kept as it is.
      {"tab\tbell\a", "\x1b[2J\x1b]0;title\x07\b\f\v\x7f\0end"s,
       time + " [tab bell ]  [2J ]0;title      end\n"},
      {"c1", "a\u0085b\u009bc\u0080\u009f\u00a0\u00e9\u2028",
       time + " [c1] a b c  \u00a0\u00e9\u2028\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(updater_log_line(t, c.event, c.details), c.line);
}

class UpdaterLogFile : public ::testing::Test {
 protected:
  // Neither of these two folders exists yet, so a test that logs without preparing them also
  // checks that the logger creates the whole path.
  UpdaterLogFile() { app.data_dir = temp.path() / "data" / "com.rorivovare.verarozuzova"; }
  std::filesystem::path log() const { return app.data_dir / "logs" / "updater.log"; }
  ScopedTempDir temp;
  FakeAppHandle app;
};

TEST_F(UpdaterLogFile, FirstCallCreatesFoldersAndLinesAppend) {
  ASSERT_TRUE(log_updater_event(app, "check_started", std::nullopt).ok());
  const std::string first = files::read_file(log()).value();
  ASSERT_TRUE(log_updater_event(app, "check_finished", R"({"available":false})").ok());
  const std::string both = files::read_file(log()).value();

  // The first read must be an exact prefix of the second, which shows that the second call
  // appended and left the earlier line unchanged.
  EXPECT_EQ(both.substr(0, first.size()), first);
  ASSERT_EQ(std::count(both.begin(), both.end(), '\n'), 2);
  EXPECT_TRUE(first.ends_with(" [check_started] \n")) << first;
  EXPECT_TRUE(both.ends_with(" [check_finished] {\"available\":false}\n")) << both;
  EXPECT_EQ(both.find('\r'), std::string::npos);
  // The time comes from the real clock, so the fraction may be absent or have three, six or nine
  // digits, and the pattern has to allow each form.
  EXPECT_TRUE(std::regex_match(
      first, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00 )"
                        R"(\[check_started\] \n)")))
      << first;
}

TEST_F(UpdaterLogFile, ExistingContentIsNeverTruncated) {
  ASSERT_TRUE(files::create_directories(app.data_dir / "logs", 0700).ok());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the logger opens the same file.
  std::ofstream(log(), std::ios::binary) << "partial line without end";
  ASSERT_TRUE(log_updater_event(app, "e", std::nullopt).ok());
  const std::string text = files::read_file(log()).value();
  EXPECT_TRUE(text.starts_with("partial line without end")) << text;
  EXPECT_TRUE(text.ends_with(" [e] \n"));
}

// The limit counts the whole line, with its time, event and newline. In the second half the prefix
// and the y's fill the limit minus 2 bytes, which leaves one byte before the newline. The accented
// letter needs two, so it is dropped with everything after it, and the line ends one byte short of
// the limit.
TEST(UpdaterLogLine, AnOverlongLineIsCutOnACharacterBoundary) {
  const auto t = at(kSeconds, 0);
  const std::string line = updater_log_line(t, "e", std::string(10'000'000, 'x'));
  EXPECT_EQ(line.size(), kUpdaterLogLineLimit);
  EXPECT_TRUE(line.starts_with("2026-12-14T17:09:12+00:00 [e] xxx"));
  EXPECT_TRUE(line.ends_with("x\n"));
  // A two-byte character across the cut is left out whole.
  const std::string prefix = "2026-12-14T17:09:12+00:00 [e] ";
  std::string details(kUpdaterLogLineLimit - 2 - prefix.size(), 'y');
  details += "\xC3\xA9tail";
  const std::string cut = updater_log_line(t, "e", details);
  EXPECT_EQ(cut, prefix + std::string(kUpdaterLogLineLimit - 2 - prefix.size(), 'y') + "\n");
}

// Sizes are checked after every call, not just at the end, so a file that outgrows the limit for a
// moment before the move is caught too. The rest of the test shows that no entry is lost or split
// at the last move.
TEST_F(UpdaterLogFile, AFullLogMovesAsideAndTheTwoStayBounded) {
  const std::string details(4000, 'd');
  std::string last_line;
  for (int i = 0; i < 700; ++i) {  // about 2.8 MB of lines
    ASSERT_TRUE(log_updater_event(app, "event" + std::to_string(i), details).ok());
    const auto current = std::filesystem::file_size(log());
    ASSERT_LE(current, kUpdaterLogLimit);
    if (std::filesystem::exists(log().string() + ".1")) {
      ASSERT_LE(std::filesystem::file_size(log().string() + ".1"), kUpdaterLogLimit);
    }
  }
  const std::string older = files::read_file(log().string() + ".1").value();
  const std::string newest = files::read_file(log()).value();
  // Whole lines only, the newest at the end of the current file, the older file just before it.
  EXPECT_TRUE(older.ends_with(details + "\n"));
  EXPECT_TRUE(newest.ends_with(" [event699] " + details + "\n"));
  // The pattern stops before the details: std::regex recurses once a character it repeats on,
  // and 4000 of them overflow a stack of instrumented frames.
  const std::regex head(R"(\d{4}-\d\d-\d\dT[^ ]+\+00:00 \[event(\d+)\] )");
  std::smatch first_new;
  const std::string first = newest.substr(0, newest.find('\n'));
  // The time holds no bracket, so the first "] " closes the event name. If there were none, the
  // sum would wrap round to 1 and the one-character head would fail the pattern below.
  const std::size_t details_start = first.find("] ") + 2;
  ASSERT_LT(details_start, first.size()) << first.substr(0, 60);
  const std::string first_head = first.substr(0, details_start);
  ASSERT_TRUE(std::regex_match(first_head, first_new, head)) << first.substr(0, 60);
  ASSERT_EQ(first.find_first_not_of('d', details_start), std::string::npos) << first.substr(0, 60);
  // The search starts before the final newline, at size minus 2, and so finds the end of the line
  // before the last one. If the file held a single line, rfind would return npos, and adding 1
  // gives 0, the start of the file.
  const std::string last_old = older.substr(older.rfind('\n', older.size() - 2) + 1);
  // The numbers rise by one per call, so if the current file starts with event N, the older one
  // must end with event N-1.
  EXPECT_TRUE(last_old.find(" [event" + std::to_string(std::stoi(first_new[1]) - 1) + "] ") !=
              std::string::npos);
}

// The steps run in the order the logger takes them: resolve the folder, create logs, open the
// file. Each part sets up the obstacle for one step and lets the steps before it succeed, which is
// why the plain file named logs must be removed before the last part.
TEST_F(UpdaterLogFile, EachFailingStepHasItsText) {
  FakeAppHandle unresolved;
  EXPECT_EQ(log_updater_event(unresolved, "e", std::nullopt).error(),
            "Unable to resolve app data directory: unknown path");

  ASSERT_TRUE(std::filesystem::create_directories(app.data_dir));
  std::ofstream(app.data_dir / "logs") << "not a folder";
  EXPECT_EQ(log_updater_event(app, "e", std::nullopt).error(),
            "Unable to create log directory: Not a directory (os error 20)");

  std::filesystem::remove(app.data_dir / "logs");
  ASSERT_TRUE(std::filesystem::create_directories(log()));  // a folder named updater.log
  EXPECT_EQ(log_updater_event(app, "e", std::nullopt).error(),
            "Unable to open updater log: Is a directory (os error 21)");
}

// On Linux, /dev/full opens normally and refuses every write for lack of space. The test uses the
// append file directly, because the log's path is fixed below the data folder.
TEST_F(UpdaterLogFile, AFullDeviceIsAWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  auto file = files::AppendFile::open("/dev/full", 0644);
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file->write("line\n").error(), "No space left on device (os error 28)");
}

}  // namespace
}  // namespace vz::session
