// Reports as other programs read them: qpdf's structure check, Ghostscript's rendering, poppler's
// page information and text, for payloads whose texts try to break the file.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "report_test_support.h"
#include "reports/employee_details_report.h"
#include "reports/hr_report.h"

namespace vz::reports {
namespace {

namespace fs = std::filesystem;
using vz::testing::quoted;
using vz::testing::run_tool;

// Texts that would end a string, a stream or an object early if they were written unescaped.
const std::vector<std::string> kHostileTexts = {
    "Close ) paren", "Open ( paren",  "Back \\ slash \\", "two\nlines\r\nhere",        "endstream",
    "/Parent 0 0 R", "endobj\n%%EOF", "(unbalanced",      "trailer << /Root 1 0 R >>",
};

// The value of one "Key:   value" line of pdfinfo's output.
std::string info_field(const std::string& output, const std::string& key) {
  // The newline before the key ties the match to the start of a line, so the same words in the
  // middle of another line do not count.
  const std::size_t at = output.find("\n" + key + ":");
  // The very first line has no newline before it and needs its own check. A key that is not there
  // gives an empty text, which then fails the caller's comparison.
  if (at == std::string::npos && !output.starts_with(key + ":")) return "";
  // Steps over the newline, if one was matched, then the key and its colon. For "Pages:   2" on
  // the first line this is 0 + 5 + 1 = 6; skipping the blanks leads to 9, where the value starts.
  std::size_t pos = (at == std::string::npos ? 0 : at + 1) + key.size() + 1;
  while (pos < output.size() && output[pos] == ' ') ++pos;
  // On a last line without a newline the count becomes very large, and substr cuts it at the end
  // of the output.
  return output.substr(pos, output.find('\n', pos) - pos);
}

// Gives each test a folder of its own. A test builds a report in memory, saves it with write() and
// passes the path to validate(), whose returned text it then searches.
class ReportValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("vz-report-validation-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  // Runs after a failed ASSERT in the test body as well, so the written reports do not pile up.
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps the PDF's bytes as they are. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before a tool opens it. Writing a name again
  // replaces the earlier file.
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // qpdf finds no fault, Ghostscript renders every page without a word, poppler sees PDF 1.4,
  // landscape A4 and `pages` pages. Returns the text in drawing order.
  std::string validate(const fs::path& pdf, int pages) {
    // The checks from here on are EXPECTs: ASSERT cannot be used in a function that returns a
    // value, and this way one run shows what each of the tools says about a broken file.
    const auto qpdf = run_tool("qpdf --check " + quoted(pdf));
    EXPECT_EQ(qpdf.status, 0) << qpdf.output;
    EXPECT_NE(qpdf.output.find("No syntax or stream encoding errors found"), std::string::npos)
        << qpdf.output;
    // The nullpage device interprets the pages but writes no picture. With -q there is no banner
    // either, and run_tool adds standard error to the output, so any text at all is a complaint.
    const auto gs = run_tool("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + quoted(pdf));
    EXPECT_EQ(gs.status, 0) << gs.output;
    EXPECT_EQ(gs.output, "");
    const auto info = run_tool("pdfinfo " + quoted(pdf));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(info_field(info.output, "PDF version"), "1.4") << info.output;
    EXPECT_EQ(info_field(info.output, "Page size"), "842 x 595 pts (A4)") << info.output;
    EXPECT_EQ(info_field(info.output, "Pages"), std::to_string(pages)) << info.output;
    // The -raw option keeps the order of the content stream instead of rebuilding the layout,
    // which the ordered comparisons depend on; the final dash sends the text to standard output.
    const auto text = run_tool("pdftotext -q -raw -enc UTF-8 " + quoted(pdf) + " -");
    EXPECT_EQ(text.status, 0);
    return text.output;
  }

  fs::path dir_;
};

// Each text appears after the one before it.
void expect_in_order(const std::string& text, const std::vector<std::string>& parts) {
  // Each search starts where the last match ended, so a part listed twice must occur twice. Other
  // text may stand in between.
  std::size_t from = 0;
  for (const std::string& part : parts) {
    const std::size_t at = text.find(part, from);
    // The fatal check leaves this helper at the first missing part, as later offsets would mean
    // nothing; the calling test itself goes on.
    ASSERT_NE(at, std::string::npos)
        << "\"" << part << "\" missing after offset " << from << " in:\n"
        << text;
    from = at + part.size();
  }
}

TEST_F(ReportValidation, ProgressReport) {
  Json payload = vz::testing::progress_payload(0);
  payload["top_employees"] =
      Json::array({Json{{"label", "1. Jos\u00e9 O'Brien"}, {"value", "98%"}},
                   Json{{"label", "2. Zo\u00eb \u00c6r\u00f8"}, {"value", "91%"}}});
  payload["employees"].push_back(vz::testing::progress_employee(7, "Jos\u00e9 O'Brien"));
  // The nine texts become the names of rows 100 to 108, and the role and worked columns take the
  // next two texts, wrapping round at the end. Row 100 has texts 0, 1 and 2; row 108 has texts 8,
  // 0 and 1. Each text thus passes through three columns.
  for (std::size_t i = 0; i < kHostileTexts.size(); ++i) {
    Json e = vz::testing::progress_employee(100 + static_cast<std::uint32_t>(i), kHostileTexts[i]);
    e["role"] = kHostileTexts[(i + 1) % kHostileTexts.size()];
    e["worked"] = kHostileTexts[(i + 2) % kHostileTexts.size()];
    payload["employees"].push_back(e);
  }
  // Tries an en dash, brackets and a PDF keyword in a header text, outside the table.
  payload["period"] = "1 May 2026 \u2013 12 May 2026 (endstream)";
  auto decoded = decode_hr_report_payload(payload);
  ASSERT_TRUE(decoded.ok());
  auto pdf = build_hr_report_pdf(*decoded);
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  EXPECT_GT(pdf->size(), 5181498u);

  const std::string text = validate(write("progress.pdf", *pdf), 1);
  // The brand is listed twice, so it must be drawn twice. The time has a plain blank where the
  // payload has a narrow no-break space, and the long name of row 108 comes out shortened with
  // three dots.
  expect_in_order(text,
                  {"VERARO ZUZOVA",
                   "Employee Progress Report",
                   "Attendance, productivity, screenshot monitoring, leave activity, and workforce "
                   "progress.",
                   "VERARO ZUZOVA",
                   "Generated: 12 May 2026",
                   "Time: 9:41 AM",
                   "HR Notes",
                   "Selected range includes worked, missing, idle, screenshot and leave data.",
                   "Period: 1 May 2026 \u2013 12 May 2026 (endstream)",
                   "Top Productivity",
                   "1. Jos\u00e9 O'Brien",
                   "98%",
                   "2. Zo\u00eb \u00c6r\u00f8",
                   "91%",
                   "Employee Progress Table",
                   "ID",
                   "Employee",
                   "Role",
                   "Worked",
                   "Missing",
                   "Idle",
                   "Prod",
                   "#7",
                   "Jos\u00e9 O'Brien",
                   "person@example.com",
                   "Employee",
                   "7h 30m",
                   "0h 30m",
                   "0h 12m",
                   "92%",
                   "#100",
                   "Close ) paren",
                   "person@example.com",
                   "Open ( paren",
                   "Back \\ slash \\",
                   "#101",
                   "Open ( paren",
                   "#108",
                   "trailer << /Root 1 0 R >...",
                   "Close ) paren",
                   "Generated by Veraro Zuzova HR Management Console - Page 1"});
  // Line breaks in a text print as blanks (the text reader joins them into one).
  EXPECT_NE(text.find("two lines here"), std::string::npos) << text;
}

TEST_F(ReportValidation, DetailsReport) {
  Json payload = vz::testing::details_payload(0);
  payload["scope"] = "Selected employee: Jos\u00e9 O'Brien";
  payload["employees"].push_back(vz::testing::details_employee(3, "Jos\u00e9 O'Brien"));
  for (std::size_t i = 0; i < kHostileTexts.size(); ++i) {
    Json e = vz::testing::details_employee(200 + static_cast<std::uint32_t>(i), kHostileTexts[i]);
    // The address is the text three places on, again wrapping round: row 200 gets text 3, the one
    // with line breaks.
    e["address"] = kHostileTexts[(i + 3) % kHostileTexts.size()];
    // The euro sign lies outside Latin-1, so it checks more of the text encoding than the accented
    // names do.
    e["salary"] = "\u20ac 1.234,50";
    payload["employees"].push_back(e);
  }
  auto decoded = decode_employee_details_report_payload(payload);
  ASSERT_TRUE(decoded.ok());
  auto pdf = build_employee_details_report_pdf(*decoded);
  ASSERT_TRUE(pdf.ok()) << pdf.error();

  const std::string text = validate(write("details.pdf", *pdf), 1);
  // The "/Parent 0 0 R" after row 200's salary is not in that row: its first place from there is
  // the address of row 202, as 2 + 3 = 5 is that text's index.
  expect_in_order(text, {"Employee Details Report",
                         "Compact employee profile, employment, payroll, and monitoring summary.",
                         "VERARO ZUZOVA",
                         "Generated: 12 May 2026",
                         "Time: 9:41 AM",
                         "Scope: Selected employee: Jos\u00e9 O'Brien",
                         "ID",
                         "Employee / Email",
                         "Contact / NIC",
                         "Employment",
                         "Joined / DOB",
                         "Salary",
                         "Access",
                         "Address",
                         "#3",
                         "Jos\u00e9 O'Brien",
                         "P. Person",
                         "person@example.com",
                         "+94 77 123 4567",
                         "901234567V",
                         "Engineer",
                         "Permanent",
                         "2021-02-01",
                         "1990-04-01",
                         "LKR 250,000",
                         "Employee",
                         "Enabled",
                         "12 Lake Road, Colombo",
                         "#200",
                         "Close ) paren",
                         "\u20ac 1.234,50",
                         "/Parent 0 0 R",
                         "Generated by Veraro Zuzova HR Management Console - Page 1"});
  // The details report has no watermark: the brand appears once, in the header band.
  EXPECT_EQ(text.find("VERARO ZUZOVA"), text.rfind("VERARO ZUZOVA"));
}

TEST_F(ReportValidation, PageCountsAtTheBoundaries) {
  struct Case {
    bool progress;
    std::size_t employees;
    int pages;
  };
  // Employee counts that need a second and a third page. The details report with ten rows fits one
  // page in the test above, and here eleven take two.
  for (const Case& c :
       {Case{true, 12, 2}, Case{true, 28, 3}, Case{false, 11, 2}, Case{false, 22, 3}}) {
    // The decoded payloads are used without a check because the builders make valid ones.
    Result<std::string> pdf =
        c.progress ? build_hr_report_pdf(
                         *decode_hr_report_payload(vz::testing::progress_payload(c.employees)))
                   : build_employee_details_report_pdf(*decode_employee_details_report_payload(
                         vz::testing::details_payload(c.employees)));
    ASSERT_TRUE(pdf.ok());
    const std::string text = validate(write("paged.pdf", *pdf), c.pages);
    // The last employee's name has to come before the last page's number, which shows that no rows
    // were lost at the page breaks' end and that the footer counts up to the final page.
    expect_in_order(text,
                    {"Person " + std::to_string(c.employees), "Page " + std::to_string(c.pages)});
  }
}

}  // namespace
}  // namespace vz::reports
