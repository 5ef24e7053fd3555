// Layout of the Employee Progress Report: frame with watermark, the two panels on the first page,
// the table on every page, the footer.
#include "reports/hr_report.h"

#include <algorithm>

#include "reports/pdf_document.h"
#include "reports/report_image.h"
#include "reports/report_layout.h"

namespace vz::reports {
namespace {

// Turns a payload into the progress report PDF, page by page. The build function opens a document,
// lets the shared pager call back for each page's drawing and then assembles the file. The
// callback paints the frame, the two panels on the first page, the table and the footer; this
// order matters because later operations paint over earlier ones. Page position comes from a
// single `top` value, from which the table derives its title, heading bar and rows.
void draw_panels(std::string& content, const HrReportPayload& payload) {
  pdf_fill_rect(content, 28, 390, 378, 74, palette::white);
  pdf_fill_rect(content, 420, 390, 394, 74, palette::white);
  pdf_draw_text(content, PdfFont::F2, 10, 44, 446, palette::purple, "HR Notes");
  pdf_draw_text(content, PdfFont::F1, 8, 44, 430, palette::slate,
                "Selected range includes worked, missing, idle, screenshot and leave data.");
  pdf_draw_text(content, PdfFont::F1, 8, 44, 416, palette::slate, "Period: " + payload.period);
  pdf_draw_text(content, PdfFont::F2, 10, 436, 446, palette::purple, "Top Productivity");
  // The panel has room for three lines, at y = 430, 417 and 404; a fourth at 391 would sit on its
  // lower edge at 390. Entries appear in the payload's order, since nothing is sorted here, and an
  // empty list leaves just the heading.
  const std::size_t shown = std::min<std::size_t>(payload.top_employees.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    const ReportMetric& metric = payload.top_employees[i];
    const float y = 430.0f - 13.0f * static_cast<float>(i);
    pdf_draw_text(content, PdfFont::F1, 8, 436, y, palette::slate,
                  truncate_report_text(metric.label, 30));
    pdf_draw_text(content, PdfFont::F2, 8, 760, y, palette::orange, metric.value);
  }
}

struct HrColumn {
  std::string_view heading;
  float x;
};

// The same x positions stand as literals in draw_row; change both together to keep headings over
// their values.
constexpr HrColumn kHrColumns[] = {{"ID", 36},      {"Employee", 78}, {"Role", 270},
                                   {"Worked", 468}, {"Missing", 555}, {"Idle", 642},
                                   {"Prod", 728}};

void draw_row(std::string& content, const ReportEmployee& employee, std::size_t j, float top) {
  // The step equals the bar height of 23, so the bars touch without a gap. With top 344, row 0 has
  // b = 320 and fills 312 to 335, and row 1 has b = 297 and fills 289 to 312.
  const float b = top - 24.0f - 23.0f * static_cast<float>(j);
  pdf_fill_rect(content, 28, b - 8, 786, 23, report_row_color(j));
  pdf_draw_text(content, PdfFont::F2, 7.4f, 36, b, palette::ink, report_id_text(employee.id));
  pdf_draw_text(content, PdfFont::F2, 7.4f, 78, b + 5, palette::ink,
                truncate_report_text(employee.name, 24));
  pdf_draw_text(content, PdfFont::F1, 6, 78, b - 6, palette::steel,
                truncate_report_text(employee.email, 30));
  pdf_draw_text(content, PdfFont::F1, 7, 270, b, palette::ink,
                truncate_report_text(employee.role, 32));
  // These four values are drawn as they arrive, without truncation, so the payload has to supply
  // texts short enough for their columns.
  pdf_draw_text(content, PdfFont::F1, 7, 468, b, palette::ink, employee.worked);
  pdf_draw_text(content, PdfFont::F1, 7, 555, b, palette::ink, employee.missing);
  pdf_draw_text(content, PdfFont::F1, 7, 642, b, palette::ink, employee.idle);
  pdf_draw_text(content, PdfFont::F2, 7, 728, b, palette::orange, employee.productivity);
}

void draw_table(std::string& content, const ReportEmployee* rows, std::size_t count, float top) {
  pdf_draw_text(content, PdfFont::F2, 12, 28, top + 20, palette::purple, "Employee Progress Table");
  pdf_fill_rect(content, 28, top - 2, 786, 18, palette::navy);
  for (const HrColumn& column : kHrColumns) {
    pdf_draw_text(content, PdfFont::F2, 7, column.x, top + 4, palette::pale, column.heading);
  }
  for (std::size_t j = 0; j < count; ++j) draw_row(content, rows[j], j, top);
}

}  // namespace

Result<std::string> build_hr_report_pdf(const HrReportPayload& payload) {
  return build_hr_report_pdf(payload, report_logo_png(), report_icon_png());
}

Result<std::string> build_hr_report_pdf(const HrReportPayload& payload, std::string_view logo_png,
                                        std::string_view icon_png) {
  // Unlike the details report, an empty employee list is not rejected here.
  auto document = start_report_document(logo_png, icon_png);
  if (!document) return std::move(document).take_error();

  add_report_table_pages(
      *document, payload.employees.size(), kHrRowsFirstPage, kHrRowsLaterPage,
      [&](std::string& content, std::size_t page, const ReportPageRows& rows) {
        draw_report_page_frame(
            content, "Employee Progress Report",
            "Attendance, productivity, screenshot monitoring, leave activity, and "
            "workforce progress.",
            payload.generated_date, payload.generated_time, true);
        if (page == 0) draw_panels(content, payload);
        // On the first page the table title lands at 364, below the panels' lower edge at 390.
        // Without panels the table starts at 465, and the sixteenth row's bar ends at 88; the
        // eleventh on the first page ends at 82. Changing either start or a row count means
        // checking these ends against the footer.
        draw_table(content, payload.employees.data() + rows.begin, rows.count,
                   page == 0 ? 344.0f : 465.0f);
        draw_report_page_footer(content, page + 1, 330);
      });
  return finish_report_document(std::move(*document));
}

}  // namespace vz::reports
