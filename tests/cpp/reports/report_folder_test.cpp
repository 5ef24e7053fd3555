// The report commands with the real folder resolver (GLib's user directories) in homes of the
// test's making: with no user-dirs.dirs, or one that names no Downloads folder, the report lands
// in ~/Downloads, made when missing; a Downloads folder the user directories name wins.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "commands/command_bodies.h"
#include "platform/paths.h"
#include "report_test_support.h"
#include "scoped_temp_dir.h"

namespace vz::reports {
namespace {

namespace fs = std::filesystem;

class RealFolders final : public AppHandle {
 public:
  void emit(const std::string&, const Json&) const override {}
  Result<fs::path> app_data_dir() const override { return platform::app_data_dir("vz-test"); }
  Result<fs::path> download_dir() const override { return platform::download_dir(); }
  Result<fs::path> document_dir() const override { return platform::document_dir(); }
};

struct FolderCase {
  std::string name;
  std::optional<std::string> user_dirs;  // the content of user-dirs.dirs; none: no file
  std::string expected;                  // the folder under the home that gets the report
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// Saves a progress report in a child process whose HOME and XDG_CONFIG_HOME are the given ones:
// GLib reads both once per process. Gives the command's answer ("ok " or "error " + its text).
std::string save_in_child(const fs::path& home, const fs::path& config) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The command's body itself: the dispatcher would hand it to the worker threads, which a
    // child forked from this multi-threaded test process does not have.
    const auto answer =
        commands::save_hr_report_pdf(RealFolders(), vz::testing::progress_payload(1));
    std::string text = answer ? "ok " + to_compact_json(*answer) : "error " + answer.error();
    const ssize_t written = ::write(channel[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

class ReportFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ReportFolder, LandsWhereTheDesktopSaves) {
  vz::testing::ScopedTempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path home = temp.path() / "home";
  const fs::path config = home / ".config";
  fs::create_directories(config);
  if (GetParam().user_dirs) std::ofstream(config / "user-dirs.dirs") << *GetParam().user_dirs;

  const std::string answer = save_in_child(home, config);
  const fs::path expected = home / GetParam().expected / "progress-2026-05.pdf";
  EXPECT_EQ(answer, "ok " + Json(expected.string()).dump());
  EXPECT_TRUE(fs::is_regular_file(expected));
  EXPECT_FALSE(fs::exists(home / "Documents"));
}

INSTANTIATE_TEST_SUITE_P(
    Homes, ReportFolder,
    ::testing::Values(FolderCase{"NoUserDirsFile", std::nullopt, "Downloads"},
                      FolderCase{"UserDirsWithoutDownloads",
                                 "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "Downloads"},
                      FolderCase{"UserDirsNameDownloads",
                                 "XDG_DOWNLOAD_DIR=\"$HOME/Incoming files\"\n"
                                 "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n",
                                 "Incoming files"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vz::reports
