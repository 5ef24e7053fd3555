// Layout of the Employee Details Report: frame without watermark, the scope box on the first page,
// the eight-column table on every page, the footer.
#include "reports/employee_details_report.h"

#include <algorithm>

#include "reports/pdf_document.h"
#include "reports/report_image.h"
#include "reports/report_layout.h"

namespace vz::reports {
namespace {

// Turns a payload into the employee details PDF, with one string of drawing operations per page.
// The build function starts a document, hands a page-drawing callback to the shared pager and then
// finishes the document. The callback paints the frame, the scope box on the first page, the table
// and the footer, in that order; the table draws a slice of the employee array. Later operations
// cover earlier ones, so a background has to go down before its text.
struct Column {
  std::string_view heading;
  float x;
};

// draw_row repeats these x positions as literals, so a column has to be moved in both places or
// its heading no longer stands over its cells.
constexpr Column kColumns[] = {
    {"ID", 34},          {"Employee / Email", 64}, {"Contact / NIC", 218},
    {"Employment", 322}, {"Joined / DOB", 447},    {"Salary", 540},
    {"Access", 620},     {"Address", 699}};

void draw_scope(std::string& content, std::string_view scope) {
  pdf_fill_rect(content, 28, 466, 786, 24, palette::stripe);
  pdf_draw_text(content, PdfFont::F2, 8, 42, 475, palette::purple,
                "Scope: " + truncate_report_text(scope, 90));
}

void draw_row(std::string& content, const EmployeeDetailsReportEmployee& e, std::size_t j,
              float top) {
  // `j` counts rows within the page, so position and colour start afresh on each page. Bars are 31
  // high at a step of 34, which leaves a gap of 3: with top 438, row 0 has b = 415 and fills 399
  // to 430, row 1 has b = 381 and fills 365 to 396.
  const float b = top - 23.0f - 34.0f * static_cast<float>(j);
  // Cuts each value to a limit chosen per cell, because pdf_draw_text neither wraps nor clips at a
  // column's edge.
  const auto text = [&](PdfFont font, float size, float x, float y, PdfColor color,
                        std::string_view value, std::size_t limit) {
    pdf_draw_text(content, font, size, x, y, color, truncate_report_text(value, limit));
  };
  pdf_fill_rect(content, 28, b - 16, 786, 31, report_row_color(j));
  pdf_draw_text(content, PdfFont::F2, 6.4f, 34, b, palette::ink, report_id_text(e.id));
  text(PdfFont::F2, 6.4f, 64, b + 6, palette::ink, e.name, 25);
  text(PdfFont::F1, 5.3f, 64, b - 4, palette::dusk, e.name_with_initial, 28);
  text(PdfFont::F1, 5.3f, 64, b - 13, palette::grey, e.email, 32);
  text(PdfFont::F1, 5.8f, 218, b + 4, palette::ink, e.phone, 18);
  text(PdfFont::F1, 5.4f, 218, b - 9, palette::grey, e.nic, 20);
  text(PdfFont::F2, 5.8f, 322, b + 4, palette::ink, e.designation, 22);
  text(PdfFont::F1, 5.4f, 322, b - 9, palette::grey, e.employment_status, 22);
  text(PdfFont::F1, 5.6f, 447, b + 4, palette::ink, e.joining_date, 17);
  text(PdfFont::F1, 5.4f, 447, b - 9, palette::grey, e.date_of_birth, 17);
  text(PdfFont::F2, 5.8f, 540, b, palette::ink, e.salary, 17);
  text(PdfFont::F1, 5.4f, 620, b + 4, palette::ink, e.account_role, 14);
  text(PdfFont::F1, 5.4f, 620, b - 9, palette::grey, e.screenshot_policy, 14);
  text(PdfFont::F1, 5.4f, 699, b, palette::ink, e.address, 25);
}

void draw_table(std::string& content, const EmployeeDetailsReportEmployee* rows, std::size_t count,
                float top) {
  pdf_fill_rect(content, 28, top - 2, 786, 18, palette::navy);
  for (const Column& column : kColumns) {
    pdf_draw_text(content, PdfFont::F2, 6.4f, column.x, top + 4, palette::pale, column.heading);
  }
  for (std::size_t j = 0; j < count; ++j) draw_row(content, rows[j], j, top);
}

}  // namespace

Result<std::string> build_employee_details_report_pdf(const EmployeeDetailsReportPayload& payload) {
  return build_employee_details_report_pdf(payload, report_logo_png(), report_icon_png());
}

Result<std::string> build_employee_details_report_pdf(const EmployeeDetailsReportPayload& payload,
                                                      std::string_view logo_png,
                                                      std::string_view icon_png) {
  if (payload.employees.empty()) return fail(std::string(kNoEmployeesError));
  auto document = start_report_document(logo_png, icon_png);
  if (!document) return std::move(document).take_error();

  add_report_table_pages(
      *document, payload.employees.size(), kDetailsRowsFirstPage, kDetailsRowsLaterPage,
      [&](std::string& content, std::size_t page, const ReportPageRows& rows) {
        draw_report_page_frame(
            content, "Employee Details Report",
            "Compact employee profile, employment, payroll, and monitoring summary.",
            payload.generated_date, payload.generated_time, false);
        if (page == 0) draw_scope(content, payload.scope);
        // The first table starts lower to stay under the scope box, whose lower edge is at 466.
        // Later tables start 32 higher, which makes room for the eleventh row: its bar ends at 91,
        // against 93 for the tenth row of the first page.
        draw_table(content, payload.employees.data() + rows.begin, rows.count,
                   page == 0 ? 438.0f : 470.0f);
        draw_report_page_footer(content, page + 1, 316);
      });
  return finish_report_document(std::move(*document));
}

}  // namespace vz::reports
