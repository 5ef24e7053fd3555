// Drawing operations and document assembly of the report writer. Every number goes through
// append_pdf_number, so nothing here depends on the process locale.
#include "reports/pdf_document.h"

#include <initializer_list>

#include "reports/pdf_text.h"
#include "reports/report_image.h"

namespace vz::reports {
namespace {

// Writes drawing operations into page content strings and assembles those pages into a PDF held in
// memory. A document starts with fonts and images as objects 1 to 4, gains two objects per page,
// and is closed by a page tree and a catalog. An object's number is its position in the shared
// object list plus one, so objects may only be appended, never inserted or reordered. Finishing
// fills in the pages' parent references, then writes the bodies while noting their offsets for the
// cross-reference table.
constexpr std::string_view kPlaceholder = "/Parent 0 0 R";

// The fonts name their encoding so that the Windows-1252 bytes of the texts print as the
// characters they stand for ("José" instead of mojibake).
constexpr std::string_view kFontRegular =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
constexpr std::string_view kFontBold =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";

// Leaves a blank after each number, the last included, so callers can append an operator directly.
void append_numbers(std::string& out, std::initializer_list<float> values) {
  for (float v : values) {
    append_pdf_number(out, v);
    out += ' ';
  }
}

std::string_view font_name(PdfFont font) { return font == PdfFont::F1 ? "F1" : "F2"; }
// These names, like the font names, must match the resource dictionary that add_report_page
// writes, or the page refers to a resource it does not have.
std::string_view image_name(PdfImage image) { return image == PdfImage::Logo ? "Logo" : "Icon"; }

// The pixels go in raw, without a filter. DeviceRGB at 8 bits means three bytes per pixel, so a
// 100 x 50 image needs 15000 bytes; this is not checked here.
std::string image_object(const ReportImage& image) {
  std::string body = "<< /Type /XObject /Subtype /Image /Width ";
  append_decimal(body, image.width);
  body += " /Height ";
  append_decimal(body, image.height);
  body += " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length ";
  append_decimal(body, image.pixels.size());
  body += " >>\nstream\n";
  body.reserve(body.size() + image.pixels.size() + 11);
  body += image.pixels;
  body += "\nendstream";
  return body;
}

std::uint32_t last_object_number(const ReportDocument& document) {
  return static_cast<std::uint32_t>(document.objects.size());
}

}  // namespace

// The fill colour stays set in the page's graphics state after the operation, which is why each
// rectangle and text sets its own.
void pdf_fill_rect(std::string& content, float x, float y, float width, float height,
                   PdfColor color) {
  append_numbers(content, {color.r, color.g, color.b});
  content += "rg ";
  append_numbers(content, {x, y, width, height});
  content += "re f\n";
}

// The text matrix gives an absolute position, so no text depends on the one before it. Size 8 at
// (44, 416) in black gives "BT /F1 8 Tf 0 0 0 rg 1 0 0 1 44 416 Tm (...) Tj ET".
void pdf_draw_text(std::string& content, PdfFont font, float size, float x, float y, PdfColor color,
                   std::string_view text) {
  content += "BT /";
  content += font_name(font);
  content += ' ';
  append_numbers(content, {size});
  content += "Tf ";
  append_numbers(content, {color.r, color.g, color.b});
  content += "rg 1 0 0 1 ";
  append_numbers(content, {x, y});
  content += "Tm (";
  append_pdf_string_body(content, text);
  content += ") Tj ET\n";
}

// An image fills the unit square, so the matrix scales it to size and moves it into place. q and Q
// confine that matrix to this image; otherwise it would distort whatever is drawn next.
void pdf_draw_image(std::string& content, PdfImage name, float x, float y, float width,
                    float height) {
  content += "q ";
  append_numbers(content, {width});
  content += "0 0 ";
  append_numbers(content, {height, x, y});
  content += "cm /";
  content += image_name(name);
  content += " Do Q\n";
}

Result<ReportDocument> start_report_document() {
  return start_report_document(report_logo_png(), report_icon_png());
}

Result<ReportDocument> start_report_document(std::string_view logo_png, std::string_view icon_png) {
  auto logo = load_report_image(logo_png);
  if (!logo) return std::move(logo).take_error();
  auto icon = load_report_image(icon_png);
  if (!icon) return std::move(icon).take_error();
  ReportDocument document;
  // The order of these four appends is fixed: add_report_page refers to them by the literal
  // numbers 1 to 4.
  document.objects.emplace_back(kFontRegular);
  document.objects.emplace_back(kFontBold);
  document.objects.push_back(image_object(*logo));
  document.objects.push_back(image_object(*icon));
  return document;
}

void add_report_page(ReportDocument& document, std::string_view content) {
  std::string stream = "<< /Length ";
  append_decimal(stream, content.size());
  stream += " >>\nstream\n";
  stream += content;
  stream += "\nendstream";
  document.objects.push_back(std::move(stream));
  // Must be read before the page object is appended. The first page gets content object 5 and page
  // object 6, the second 7 and 8, so `pages` becomes {6, 8}.
  const std::uint32_t content_number = last_object_number(document);

  std::string page = "<< /Type /Page ";
  page += kPlaceholder;
  page += " /MediaBox [0 0 ";
  append_numbers(page, {kPageWidth});
  append_pdf_number(page, kPageHeight);
  page +=
      "] /Resources << /Font << /F1 1 0 R /F2 2 0 R >> /XObject << /Logo 3 0 R /Icon 4 0 R >> "
      ">> /Contents ";
  append_decimal(page, content_number);
  page += " 0 R >>";
  document.objects.push_back(std::move(page));
  document.pages.push_back(last_object_number(document));
}

std::string finish_report_document(ReportDocument document) {
  // The tree's number is fixed before the tree exists, so it must be the next object appended.
  // With two pages there are 8 objects, which makes the tree 9 and the catalog 10.
  const std::uint32_t tree = last_object_number(document) + 1;
  std::string parent = "/Parent ";
  append_decimal(parent, tree);
  parent += " 0 R";
  // Only page objects are searched, so a content stream that happens to contain the placeholder
  // text keeps its bytes and its /Length.
  for (std::uint32_t page : document.pages) {
    std::string& body = document.objects[page - 1];
    body = replace_parent_placeholder(body, parent);
  }

  std::string kids;
  for (const std::string& ref : format_object_refs(document.pages)) {
    if (!kids.empty()) kids += ' ';
    kids += ref;
  }
  std::string pages_object = "<< /Type /Pages /Kids [" + kids + "] /Count ";
  append_decimal(pages_object, document.pages.size());
  pages_object += " >>";
  document.objects.push_back(std::move(pages_object));
  std::string catalog = "<< /Type /Catalog /Pages ";
  append_decimal(catalog, tree);
  catalog += " 0 R >>";
  document.objects.push_back(std::move(catalog));
  const std::uint32_t count = last_object_number(document);

  // An estimate to avoid regrowing the string: 20 bytes per cross-reference entry, 32 per object
  // for its wrapper, and 256 for the rest.
  std::size_t total = 256 + 20 * (count + 1);
  for (const std::string& body : document.objects) total += body.size() + 32;
  std::string out;
  out.reserve(total);
  out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  offsets.reserve(count);
  for (std::uint32_t n = 1; n <= count; ++n) {
    // The offset must point at the first digit of the object's number, so it is taken before
    // anything of the object is written. The header is 15 bytes long, so object 1 starts at 15.
    offsets.push_back(out.size());
    append_decimal(out, n);
    out += " 0 obj\n";
    out += document.objects[n - 1];
    out += "\nendobj\n";
    std::string().swap(document.objects[n - 1]);  // the pixels are not held twice for long
  }

  const std::size_t xref = out.size();
  out += "xref\n0 ";
  append_decimal(out, count + 1);
  out += "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, including the blank before the line end, because readers
  // find entries by multiplication. Offset 15 becomes "0000000015 00000 n ".
  for (std::size_t offset : offsets) {
    std::string digits;
    append_decimal(digits, offset);
    out.append(digits.size() < 10 ? 10 - digits.size() : 0, '0');
    out += digits;
    out += " 00000 n \n";
  }
  out += "trailer\n<< /Size ";
  append_decimal(out, count + 1);
  out += " /Root ";
  // The catalog was appended last, so its number equals the object count; /Size is one higher
  // because it includes the free entry 0.
  append_decimal(out, count);
  out += " 0 R >>\nstartxref\n";
  append_decimal(out, xref);
  out += "\n%%EOF\n";
  return out;
}

std::string replace_parent_placeholder(std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size() + replacement.size());
  std::size_t from = 0;
  // The search resumes after each match in the source, so inserted text is never searched again;
  // the tail after the last match is copied below.
  for (std::size_t at; (at = text.find(kPlaceholder, from)) != std::string_view::npos;
       from = at + kPlaceholder.size()) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
  }
  out.append(text.substr(from));
  return out;
}

std::vector<std::string> format_object_refs(const std::vector<std::uint32_t>& numbers) {
  std::vector<std::string> refs;
  refs.reserve(numbers.size());
  for (std::uint32_t n : numbers) refs.push_back(std::to_string(n) + " 0 R");
  return refs;
}

}  // namespace vz::reports
