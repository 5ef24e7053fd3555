// The PDF writer shared by both reports: the drawing operations that append page-description
// lines to a page's content, and the document that collects objects and pages and assembles the
// file (uncompressed PDF 1.4, a classic cross-reference table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace vz::reports {

struct PdfColor {
  float r = 0;
  float g = 0;
  float b = 0;
};

// The two font resources: Helvetica and Helvetica-Bold.
enum class PdfFont { F1, F2 };
// The two image resources: the brand logo and the emblem.
enum class PdfImage { Logo, Icon };

inline constexpr float kPageWidth = 842;
inline constexpr float kPageHeight = 595;

// "{r} {g} {b} rg {x} {y} {width} {height} re f": a filled rectangle, lower-left corner at (x, y).
void pdf_fill_rect(std::string& content, float x, float y, float width, float height,
                   PdfColor color);
// One text object: font and size, fill colour, baseline origin at (x, y), the text (UTF-8,
// converted to the fonts' WinAnsi bytes and escaped) as one literal string.
void pdf_draw_text(std::string& content, PdfFont font, float size, float x, float y, PdfColor color,
                   std::string_view text);
// The image stretched to width x height with its lower-left corner at (x, y).
void pdf_draw_image(std::string& content, PdfImage name, float x, float y, float width,
                    float height);

// A document under construction. Object n is objects[n - 1]; `pages` holds the page objects'
// numbers in page order.
struct ReportDocument {
  std::vector<std::string> objects;
  std::vector<std::uint32_t> pages;
};

// Decodes the compiled-in logo and emblem and appends the four fixed objects (F1, F2, Logo,
// Icon as objects 1 to 4). The first image that fails to decode ends it with its error text.
Result<ReportDocument> start_report_document();
// The same with pictures of the caller's choosing (PNG bytes).
Result<ReportDocument> start_report_document(std::string_view logo_png, std::string_view icon_png);

// Appends the page's content stream and its page object, whose parent stays a placeholder until
// the page tree exists.
void add_report_page(ReportDocument& document, std::string_view content);

// Adds the page tree and the catalog and writes the file's bytes.
std::string finish_report_document(ReportDocument document);

// Every "/Parent 0 0 R" of `text`, left to right without overlap, replaced by `replacement`.
std::string replace_parent_placeholder(std::string_view text, std::string_view replacement);

// "{n} 0 R" for each object number, in order.
std::vector<std::string> format_object_refs(const std::vector<std::uint32_t>& numbers);

}  // namespace vz::reports
