// Fuzzes the report payloads end to end in memory: any JSON text decoded as both payloads and, when
// it decodes, built into both reports; any bytes as a text drawn, cut and used as a file name.
// Nothing may crash, and every text must stay inside its literal string.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "reports/employee_details_report.h"
#include "reports/hr_report.h"
#include "reports/pdf_document.h"
#include "reports/report_file.h"
#include "reports/report_layout.h"
#include "reports/report_payload.h"

namespace {

// Pictures of one pixel keep every run fast; the writer handles any size alike.
std::string one_pixel_png() {
  const unsigned char rgba[4] = {122, 0, 126, 200};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr);
  out.resize(size);
  return out;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void check_file(const vz::Result<std::string>& pdf) {
  if (!pdf.ok()) return;
  check(pdf->starts_with("%PDF-1.4\n"));
  check(pdf->ends_with("\n%%EOF\n"));
}

// The drawn line holds exactly one literal string with no unescaped parenthesis or line break.
void check_text_line(const std::string& line) {
  const std::size_t open = line.find(" Tm (");
  check(open != std::string::npos && line.ends_with(") Tj ET\n"));
  const std::size_t end = line.size() - 8;  // the closing parenthesis
  std::size_t i = open + 5;
  while (i < end) {
    const char c = line[i];
    check(c != '(' && c != ')' && c != '\n' && c != '\r');
    i += c == '\\' ? 2 : 1;
  }
  check(i == end);  // a trailing backslash would have escaped the closing parenthesis
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string png = one_pixel_png();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const vz::Json value = vz::Json::parse(text, nullptr, false);
  if (!value.is_discarded()) {
    auto hr = vz::reports::hr_report_payload_arg(value);
    if (hr.ok()) {
      check_file(vz::reports::build_hr_report_pdf(*hr, png, png));
      (void)vz::reports::report_file_name(hr->filename);
    } else {
      (void)vz::to_compact_json(vz::Json(hr.error()));
    }
    auto details = vz::reports::employee_details_report_payload_arg(value);
    if (details.ok()) {
      check_file(vz::reports::build_employee_details_report_pdf(*details, png, png));
    } else {
      (void)vz::to_compact_json(vz::Json(details.error()));
    }
  }

  std::string line;
  vz::reports::pdf_draw_text(line, vz::reports::PdfFont::F1, 7, 0, 0, {0, 0, 0}, text);
  check_text_line(line);
  line.clear();
  vz::reports::pdf_draw_text(line, vz::reports::PdfFont::F2, 7, 0, 0, {0, 0, 0},
                             vz::reports::truncate_report_text(text, size % 40));
  check_text_line(line);

  const std::string name = vz::reports::report_file_name(text);
  check(name.find('/') == std::string::npos && name.ends_with(".pdf"));
  return 0;
}
