// The two report commands through the dispatcher: file names, folder choice and creation, the
// replacing write, the reply and every error text.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <random>
#include <thread>

#include "call_recorder.h"
#include "commands/dispatch.h"
#include "report_test_support.h"
#include "reports/report_file.h"

namespace vz::reports {
namespace {

namespace fs = std::filesystem;
using vz::testing::CallRecorder;
using vz::testing::FakeAppHandle;
using namespace std::string_literals;

// Runs the two report commands through dispatch_command and checks the reply, the saved bytes and
// the exact contents of the folders. The fixture points a fake app handle at Downloads and
// Documents below a random temporary root, and a test changes those paths before calling to steer
// where a report goes. call() wraps the payload, dispatches and waits for the answer. One test
// replaces the handle with a gated one to hold a save midway while another command runs. Error
// tests run once for each command, and listing() shows whether stray files remain.
struct NameCase {
  std::string requested;
  std::string file_name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.requested); }

class ReportFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ReportFileName, SanitisedWithPdfEnding) {
  EXPECT_EQ(report_file_name(GetParam().requested), GetParam().file_name);
}

// Letters, digits, dot, underscore and hyphen stay, and anything else becomes one hyphen per
// character, so the four-byte emoji gives one while two invalid bytes give two. The ending is
// compared with case, so report.PDF gains a second one. With slashes replaced, ../notes becomes
// the plain name ..-notes.pdf inside the chosen folder. The s suffix keeps the zero byte inside
// its row's string.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportFileName,
    ::testing::Values(NameCase{"progress-2026-05.pdf", "progress-2026-05.pdf"},
                      NameCase{"Team report 2026/05", "Team-report-2026-05.pdf"},
                      NameCase{"report.PDF", "report.PDF.pdf"}, NameCase{"", ".pdf"},
                      NameCase{"../notes", "..-notes.pdf"},
                      NameCase{"\u00dcber_d\u00efe.x", "-ber_d-e.x.pdf"},
                      NameCase{"C:\\reports\\x", "C--reports-x.pdf"},
                      NameCase{"a\tb\nc\0d"s, "a-b-c-d.pdf"}, NameCase{"\U0001F600.pdf", "-.pdf"},
                      NameCase{"bad\xff\xfe", "bad--.pdf"}, NameCase{"..", "...pdf"},
                      NameCase{"/etc/passwd", "-etc-passwd.pdf"}));

class ReportCommands : public ::testing::Test {
 protected:
  // Both folders are only named here and not created, so the tests can tell whether a command made
  // them.
  void SetUp() override {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("vz-report-commands-" + std::to_string(random()));
    fs::create_directories(root_);
    app_ = std::make_shared<FakeAppHandle>();
    app_->downloads = root_ / "Downloads";
    app_->documents = root_ / "Documents";
  }
  void TearDown() override { fs::remove_all(root_); }

  // A missing answer is recorded as a failure, and a default Answer is returned so that the caller
  // can go on.
  vz::testing::Answer call(const std::string& command, const Json& payload) {
    CallRecorder recorder;
    CommandCall c = recorder.call(command, Json{{"payload", payload}}, app_);
    EXPECT_TRUE(dispatch_command(c));
    auto answer = recorder.wait();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(vz::testing::Answer{});
  }

  // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // The names in a folder, sorted.
  static std::vector<std::string> listing(const fs::path& folder) {
    // directory_iterator gives entries in no set order, so they are sorted for comparison. It
    // throws if the folder does not exist, so a test lists only folders it expects to be there.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  std::shared_ptr<FakeAppHandle> app_;
};

TEST_F(ReportCommands, SavesInDownloadsAndAnswersTheFullPath) {
  Json payload = vz::testing::progress_payload(3);
  payload["filename"] = "../notes";
  auto answer = call("save_hr_report_pdf", payload);
  ASSERT_TRUE(answer.ok) << answer.text;
  const fs::path expected = app_->downloads / "..-notes.pdf";
  // The reply is a JSON string, so the expected path is dumped too and gets the same quotes and
  // escapes.
  EXPECT_EQ(answer.text, Json(expected.string()).dump());
  EXPECT_EQ(listing(app_->downloads), std::vector<std::string>{"..-notes.pdf"});
  EXPECT_EQ(listing(root_), (std::vector<std::string>{"Downloads"}));  // created, nothing beside it
  EXPECT_TRUE(read(expected).starts_with("%PDF-1.4\n"));

  auto details = call("save_employee_details_report_pdf", vz::testing::details_payload(2));
  ASSERT_TRUE(details.ok) << details.text;
  EXPECT_EQ(details.text, Json((app_->downloads / "employee-details.pdf").string()).dump());
}

TEST_F(ReportCommands, CreatesMissingParentsAndFallsBackToDocuments) {
  app_->downloads = root_ / "a" / "b" / "Downloads";
  // A progress report without employees is still saved, unlike the employee details report, which
  // refuses an empty list.
  ASSERT_TRUE(call("save_hr_report_pdf", vz::testing::progress_payload(0)).ok);
  EXPECT_TRUE(fs::is_regular_file(app_->downloads / "progress-2026-05.pdf"));

  app_->downloads.clear();  // the resolver knows no Downloads folder
  auto answer = call("save_employee_details_report_pdf", vz::testing::details_payload(1));
  ASSERT_TRUE(answer.ok) << answer.text;
  EXPECT_EQ(answer.text, Json((app_->documents / "employee-details.pdf").string()).dump());
  EXPECT_TRUE(fs::is_regular_file(app_->documents / "employee-details.pdf"));
}

TEST_F(ReportCommands, ASecondSaveReplacesTheFirst) {
  Json first = vz::testing::progress_payload(1);
  Json second = vz::testing::progress_payload(30);
  ASSERT_TRUE(call("save_hr_report_pdf", first).ok);
  const std::string old_bytes = read(app_->downloads / "progress-2026-05.pdf");
  ASSERT_TRUE(call("save_hr_report_pdf", second).ok);
  const std::string new_bytes = read(app_->downloads / "progress-2026-05.pdf");
  EXPECT_NE(old_bytes, new_bytes);
  // Thirty employees fill three pages, and the page count in the file shows that the second report
  // is the one on disk.
  EXPECT_NE(new_bytes.find("/Count 3 >>"), std::string::npos);
  // The second save adds no numbered copy and leaves no temporary file.
  EXPECT_EQ(listing(app_->downloads), std::vector<std::string>{"progress-2026-05.pdf"});
}

// Folders given only once the test opens the gate; a call from the thread that made the handle
// gets them at once and is recorded, so a save that runs where it is dispatched cannot hang.
class GatedFolders final : public AppHandle {
 public:
  GatedFolders(std::shared_ptr<const FakeAppHandle> folders, std::shared_future<void> gate)
      : folders_(std::move(folders)), gate_(std::move(gate)) {}
  // Events pass straight through; only the folder questions wait at the gate.
  void emit(const std::string& event, const Json& payload) const override {
    folders_->emit(event, payload);
  }
  Result<fs::path> app_data_dir() const override {
    wait();
    return folders_->app_data_dir();
  }
  Result<fs::path> download_dir() const override {
    wait();
    return folders_->download_dir();
  }
  Result<fs::path> document_dir() const override {
    wait();
    return folders_->document_dir();
  }
  bool asked_on_maker_thread() const { return asked_on_maker_thread_; }

 private:
  // Flags a question from the maker's thread and lets it through, because that thread is the one
  // that opens the gate later. Other threads block until then.
  void wait() const {
    if (std::this_thread::get_id() == maker_)
      asked_on_maker_thread_ = true;
    else
      gate_.wait();
  }
  std::shared_ptr<const FakeAppHandle> folders_;
  // Once ready it stays ready, so a save that asks for several folders waits only for the first.
  std::shared_future<void> gate_;
  // The initialiser runs in the constructor, so this is the thread that builds the handle, which
  // in the test is also the dispatching one.
  std::thread::id maker_ = std::this_thread::get_id();
  // Mutable because the folder methods that set it are const.
  mutable std::atomic<bool> asked_on_maker_thread_{false};
};

TEST_F(ReportCommands, ASaveUnderWayHoldsBackNoOtherCommand) {
  for (const std::string command : {"save_hr_report_pdf", "save_employee_details_report_pdf"}) {
    // Each round needs a new promise, since one can be fulfilled only once. If an ASSERT leaves
    // the loop early, destroying the promise also makes the future ready, so a waiting save is
    // released.
    std::promise<void> open;
    auto app = std::make_shared<GatedFolders>(app_, open.get_future().share());
    const Json payload = command == "save_hr_report_pdf" ? vz::testing::progress_payload(30)
                                                         : vz::testing::details_payload(3);
    CallRecorder report;
    CommandCall save = report.call(command, Json{{"payload", payload}}, app);
    ASSERT_TRUE(dispatch_command(save));
    EXPECT_FALSE(app->asked_on_maker_thread()) << command << " ran where it was dispatched";
    // The save cannot finish without a folder, and the gate is still closed, so an answer at this
    // point would be wrong.
    EXPECT_EQ(report.answers(), 0) << command;

    // A command dispatched meanwhile on the same thread is answered before it returns.
    app_->data_dir = root_ / "data";
    CallRecorder other;
    // Uses the plain handle, not the gated one, so this command neither waits nor sets the flag.
    CommandCall log = other.call("log_updater_event", Json{{"event", "check_started"}}, app_);
    ASSERT_TRUE(dispatch_command(log));
    // Checked before any wait, so the answer must have been given during the dispatch itself.
    ASSERT_EQ(other.answers(), 1) << command;
    EXPECT_TRUE(other.wait()->ok);

    open.set_value();
    auto answer = report.wait(60);
    ASSERT_TRUE(answer.has_value()) << command;
    EXPECT_TRUE(answer->ok) << command << ": " << answer->text;
    // Counted again after the wait, to catch a save that answers twice.
    EXPECT_EQ(report.answers(), 1);
  }
  EXPECT_EQ(listing(app_->downloads),
            (std::vector<std::string>{"employee-details.pdf", "progress-2026-05.pdf"}));
}

// Holds only the command's own opening words; the tests append the system's reason.
struct ErrorCase {
  std::string command;
  std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.command; }

class ReportCommandErrors : public ReportCommands,
                            public ::testing::WithParamInterface<ErrorCase> {};

Json payload_for(const std::string& command) {
  return command == "save_hr_report_pdf" ? vz::testing::progress_payload(1)
                                         : vz::testing::details_payload(1);
}

TEST_P(ReportCommandErrors, NoFolderKnown) {
  // Both must be empty, because Documents would otherwise be used in place of Downloads.
  app_->downloads.clear();
  app_->documents.clear();
  auto answer = call(GetParam().command, payload_for(GetParam().command));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Unable to resolve Downloads directory: unknown path");
  EXPECT_TRUE(listing(root_).empty());
}

TEST_P(ReportCommandErrors, FolderCannotBeCreated) {
  // The temporary stream is closed at the end of the statement, so the file exists before the
  // command runs. A regular file in the middle of the path makes creating the folder fail with
  // error 20.
  std::ofstream(root_ / "file") << "x";
  app_->downloads = root_ / "file" / "Downloads";
  auto answer = call(GetParam().command, payload_for(GetParam().command));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Unable to create report directory: Not a directory (os error 20)");
}

TEST_P(ReportCommandErrors, TargetIsADirectory) {
  const std::string name =
      GetParam().command == "save_hr_report_pdf" ? "progress-2026-05.pdf" : "employee-details.pdf";
  // The inner folder makes the target a directory with contents, so the last check can tell
  // whether the failed save disturbed it.
  fs::create_directories(app_->downloads / name / "inside");
  auto answer = call(GetParam().command, payload_for(GetParam().command));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, GetParam().error + "Is a directory (os error 21)");
  EXPECT_EQ(listing(app_->downloads), std::vector<std::string>{name});  // no temporary file left
  EXPECT_TRUE(fs::is_directory(app_->downloads / name / "inside"));
}

TEST_P(ReportCommandErrors, AFailedWriteKeepsTheOlderReport) {
  const std::string name =
      GetParam().command == "save_hr_report_pdf" ? "progress-2026-05.pdf" : "employee-details.pdf";
  fs::create_directories(app_->downloads);
  std::ofstream(app_->downloads / name) << "older report";
  // Files may not grow beyond 1 MiB while the command runs: the write fails part-way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without special rights.
  rlimit small = saved;
  small.rlim_cur = 1 << 20;
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write that passes
  // the limit returns error 27 instead.
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  auto answer = call(GetParam().command, payload_for(GetParam().command));
  // The limit holds for the whole process, including the thread that writes the report, so it is
  // lifted only after the answer has arrived.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, GetParam().error + "File too large (os error 27)");
  // The old text must survive whole, so a failed write may not have truncated or partly
  // overwritten the target.
  EXPECT_EQ(read(app_->downloads / name), "older report");
  EXPECT_EQ(listing(app_->downloads), std::vector<std::string>{name});
}

// Four tests for two commands make eight runs.
INSTANTIATE_TEST_SUITE_P(Commands, ReportCommandErrors,
                         ::testing::Values(ErrorCase{"save_hr_report_pdf",
                                                     "Unable to save HR report PDF: "},
                                           ErrorCase{"save_employee_details_report_pdf",
                                                     "Unable to save employee details PDF: "}));

TEST_F(ReportCommands, EmptyDetailsPayloadCreatesTheFolderButNoFile) {
  auto answer = call("save_employee_details_report_pdf", vz::testing::details_payload(0));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Employee details report contains no employees");
  // The folder is made before the empty list is noticed, so it remains although the save is
  // refused.
  EXPECT_TRUE(fs::is_directory(app_->downloads));
  EXPECT_TRUE(listing(app_->downloads).empty());
}

TEST_F(ReportCommands, UndecodablePayloadIsRejectedBeforeAnythingHappens) {
  Json payload = vz::testing::progress_payload(1);
  // Minus one does not fit an unsigned field, so decoding fails before a folder is chosen.
  payload["employees"][0]["id"] = -1;
  auto answer = call("save_hr_report_pdf", payload);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text,
            "invalid args `payload` for command `save_hr_report_pdf`: invalid value: integer "
            "`-1`, expected u32");
  answer = call("save_employee_details_report_pdf", nullptr);
  EXPECT_EQ(answer.text,
            "invalid args `payload` for command `save_employee_details_report_pdf`: invalid "
            "type: null, expected struct EmployeeDetailsReportPayload");
  // Not even Downloads was created by either call, in contrast to the empty details list.
  EXPECT_TRUE(listing(root_).empty());
}

TEST_F(ReportCommands, AFolderNameThatIsNotUtf8IsReplacedInTheReply) {
  // The byte f6 alone is not valid UTF-8. The literal is split because the a of "ads" would
  // otherwise be read as another hex digit.
  app_->downloads = root_ /
                    "Downl\xf6"
                    "ads";
  auto answer = call("save_hr_report_pdf", vz::testing::progress_payload(1));
  ASSERT_TRUE(answer.ok) << answer.text;
  const Json reply = Json::parse(answer.text);
  // The bad byte comes back as ef bf bd, the UTF-8 form of U+FFFD, which keeps the reply valid
  // JSON.
  EXPECT_EQ(reply.get<std::string>(), (root_ /
                                       "Downl\xef\xbf\xbd"
                                       "ads" /
                                       "progress-2026-05.pdf")
                                          .string());
  // On disk the folder keeps its original byte, so the path in the reply is for display and does
  // not open this file.
  EXPECT_TRUE(fs::is_regular_file(app_->downloads / "progress-2026-05.pdf"));
}

}  // namespace
}  // namespace vz::reports
