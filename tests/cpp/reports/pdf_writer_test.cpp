// The PDF writer: numbers, text conversion and escaping, the drawing operations, the pictures and
// the assembled file's objects, cross-reference table and trailer.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "report_test_support.h"
#include "reports/hr_report.h"
#include "reports/pdf_document.h"
#include "reports/pdf_text.h"
#include "reports/report_image.h"

namespace vz::reports {
namespace {

using namespace std::string_literals;
using vz::testing::make_png;
using vz::testing::tiny_icon;
using vz::testing::tiny_logo;

// Checks the PDF writer from its smallest pieces up to whole files. Tables cover number
// formatting, text conversion and the parent placeholder, while other tests compare drawing
// operators and decoded picture bytes exactly. For whole documents the order is
// start_report_document with the two pictures, add_report_page for each page, then
// finish_report_document, which consumes the document. The finished bytes are then read back
// through the cross-reference table, so that each recorded offset is compared with the object
// found there.
struct NumberCase {
  float value;
  std::string written;
};

// GoogleTest finds this by argument-dependent lookup and prints the expected text in failure
// messages instead of the struct's raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.written; }

class PdfNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PdfNumbers, ShortestPositionalDecimal) {
  EXPECT_EQ(format_pdf_number(GetParam().value), GetParam().written);
}

// PDF numbers have no exponent form, so 1e-7 and 1e10 must be written out in full. Negative zero
// loses its sign. The float nearest 0.48 is really 0.47999998..., yet the shortest digits that
// identify it are expected.
INSTANTIATE_TEST_SUITE_P(
    Table, PdfNumbers,
    ::testing::Values(NumberCase{842, "842"}, NumberCase{595, "595"}, NumberCase{0, "0"},
                      NumberCase{-0.0f, "0"}, NumberCase{0.48f, "0.48"}, NumberCase{7.4f, "7.4"},
                      NumberCase{0.6f, "0.6"}, NumberCase{0.9f, "0.9"}, NumberCase{5.3f, "5.3"},
                      NumberCase{-16, "-16"}, NumberCase{-0.16f, "-0.16"},
                      NumberCase{0.0025f, "0.0025"}, NumberCase{1e-7f, "0.0000001"},
                      NumberCase{1e10f, "10000000000"}, NumberCase{434.5f, "434.5"}));

// Writes a numpunct that a German locale would use: decimal comma, dot grouping of thousands.
struct GermanPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds a byte of value 3, not the digit character, and means groups of three: 1000
  // would print as 1.000.
  std::string do_grouping() const override { return "\3"; }
};

TEST(PdfNumbers, DoNotFollowTheProcessLocale) {
  const std::locale saved_global;
  // A null locale only queries. The result is copied because a later setlocale call may overwrite
  // the returned buffer.
  const std::string saved_c = std::setlocale(LC_ALL, nullptr);
  // The locale takes ownership of the facet, so it is not deleted here. This covers stream
  // formatting even on a system without the German locale.
  std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
  // Where the system has the German locale, the C library's number formatting follows it too.
  std::setlocale(LC_ALL, "de_DE.UTF-8");

  std::string line;
  pdf_fill_rect(line, 0, 0, 842, 595, {0.48f, 0, 0.49f});
  auto payload = decode_hr_report_payload(vz::testing::progress_payload(1));
  ASSERT_TRUE(payload.ok());
  // 2000 pixels at width 1000 make two rows, and 1000 * 2 * 3 gives a length of 6000. Both numbers
  // have four digits, so thousands grouping would show up in them.
  auto pdf = build_hr_report_pdf(
      *payload, make_png(1000, std::vector<std::array<std::uint8_t, 4>>(2000, {1, 2, 3, 255})),
      tiny_icon());

  // Both locales go back before the output is compared, so a mismatch there cannot leave the
  // German settings to later tests.
  std::setlocale(LC_ALL, saved_c.c_str());
  std::locale::global(saved_global);
  EXPECT_EQ(line, "0.48 0 0.49 rg 0 0 842 595 re f\n");
  ASSERT_TRUE(pdf.ok());
  EXPECT_NE(pdf->find("/Width 1000 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                      "/Length 6000 >>"),
            std::string::npos);
  EXPECT_NE(pdf->find("BT /F1 8.4 Tf 0.94 0.94 0.98 rg 1 0 0 1 242 526 Tm"), std::string::npos);
  // Catches a decimal comma anywhere in the file, such as 0,48. The large picture cannot cause a
  // false match, as its colour bytes are 1, 2 and 3.
  EXPECT_EQ(pdf->find("0,"), std::string::npos);
}

// The label becomes part of the test name, which is why it uses underscores and no spaces.
struct TextCase {
  std::string label;
  std::string text;     // UTF-8, as the payload carries it
  std::string literal;  // the bytes between the parentheses
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class PdfTextLiteral : public ::testing::TestWithParam<TextCase> {};

TEST_P(PdfTextLiteral, ConvertedToWinAnsiAndEscaped) {
  std::string content;
  // Position 1 2 and size 7 are fixed, so only the text between the parentheses varies from row to
  // row.
  pdf_draw_text(content, PdfFont::F1, 7, 1, 2, {0, 0, 0}, GetParam().text);
  EXPECT_EQ(content, "BT /F1 7 Tf 0 0 0 rg 1 0 0 1 1 2 Tm (" + GetParam().literal + ") Tj ET\n");
}

// A valid character outside the code page gives one question mark however many bytes it takes, so
// the four-byte emoji gives one. In malformed input the overlong pair gives two and the encoded
// surrogate three, but a sequence cut short, e2 82 before x, gives one. CR and LF each become a
// space, so a CRLF pair gives two. The split literal after \xff stops the following b from being
// read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, PdfTextLiteral,
    ::testing::Values(TextCase{"parentheses_and_backslash", "A (b) \\", "A \\(b\\) \\\\"},
                      TextCase{"crlf", "\r\n", "  "}, TextCase{"lf", "\n", " "},
                      TextCase{"empty", "", ""}, TextCase{"escape_lookalike", "\\(", "\\\\\\("},
                      TextCase{"accented_name", "Jos\u00e9 O'Brien", "Jos\xe9 O'Brien"},
                      TextCase{"narrow_no_break_space", "9:41\u202fAM", "9:41 AM"},
                      TextCase{"no_break_space", "1\u00a0h", "1 h"},
                      TextCase{"code_page_specials", "\u20ac \u2014 \u017d \u0178 \u2122",
                               "\x80 \x97 \x8e \x9f \x99"},
                      TextCase{"latin1_range", "\u00a1\u00ff\u00dc", "\xa1\xff\xdc"},
                      TextCase{"unmappable", "\u65e5\u672c \U0001F600 \u0101", "?? ? ?"},
                      TextCase{"c1_control", "\u0085", "?"},
                      TextCase{"invalid_lead_byte",
                               "a\xff"
                               "b",
                               "a?b"},
                      TextCase{"truncated_sequence", "\xc3", "?"},
                      TextCase{"overlong", "\xc0\xaf", "??"},
                      TextCase{"surrogate", "\xed\xa0\x80", "???"},
                      TextCase{"cut_three_byte", "\xe2\x82x", "?x"},
                      TextCase{"stream_keywords", "endstream endobj", "endstream endobj"},
                      TextCase{"placeholder", "/Parent 0 0 R", "/Parent 0 0 R"}),
    [](const auto& info) { return info.param.label; });

// The calls append to one string, so the comparison also fixes the line endings between operators.
// The image arguments are x, y, width, height, while the matrix puts the size first: 44, 520, 118,
// 34 becomes 118 0 0 34 44 520. The q and Q pair confines that scaling to its own picture.
TEST(PdfDrawing, OperatorLines) {
  std::string content;
  pdf_fill_rect(content, 28, 312, 786, 23, {0.93f, 0.95f, 0.98f});
  pdf_draw_text(content, PdfFont::F2, 21, 240, 544, {1, 1, 1}, "Employee Progress Report");
  pdf_draw_image(content, PdfImage::Logo, 44, 520, 118, 34);
  pdf_draw_image(content, PdfImage::Icon, 173, 519, 36, 36);
  EXPECT_EQ(content,
            "0.93 0.95 0.98 rg 28 312 786 23 re f\n"
            "BT /F2 21 Tf 1 1 1 rg 1 0 0 1 240 544 Tm (Employee Progress Report) Tj ET\n"
            "q 118 0 0 34 44 520 cm /Logo Do Q\n"
            "q 36 0 0 36 173 519 cm /Icon Do Q\n");
}

TEST(ReportImage, CompositesOntoWhiteAndDropsAlpha) {
  auto image = load_report_image(
      make_png(2, {{10, 20, 30, 0}, {10, 20, 30, 255}, {0, 0, 0, 128}, {200, 100, 50, 64}}));
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 2u);
  // 200 * 64/255 + (1 - 64/255) * 255 = 241.196..., 100 -> 216.098..., 50 -> 203.549...
  EXPECT_EQ(image->pixels, std::string("\xff\xff\xff"
                                       "\x0a\x14\x1e"
                                       "\x7f\x7f\x7f"
                                       "\xf1\xd8\xcc",
                                       12));
}

TEST(ReportImage, CompiledInPicturesHaveTheirSizes) {
  auto logo = load_report_image(report_logo_png());
  auto icon = load_report_image(report_icon_png());
  ASSERT_TRUE(logo.ok()) << logo.error();
  ASSERT_TRUE(icon.ok()) << icon.error();
  EXPECT_EQ(logo->width, 2419u);
  EXPECT_EQ(logo->height, 714u);
  // 2419 * 714 * 3 bytes: three per pixel, with no alpha and no row padding.
  EXPECT_EQ(logo->pixels.size(), 5181498u);
  EXPECT_EQ(icon->width, 128u);
  EXPECT_EQ(icon->height, 128u);
  EXPECT_EQ(icon->pixels.size(), 49152u);
}

TEST(ReportImage, UndecodableBytesGiveTheLoadError) {
  const std::string png = make_png(4, std::vector<std::array<std::uint8_t, 4>>(16, {1, 2, 3, 4}));
  const std::string prefix = "Unable to load report image: ";
  // The inputs are an empty string, text that is no picture, half a PNG, and 30 bytes. The last
  // ends inside the header chunk, because the 8-byte signature and the 25-byte IHDR chunk need 33.
  for (const std::string& bad : {std::string(), std::string("not a picture"),
                                 png.substr(0, png.size() / 2), png.substr(0, 30)}) {
    auto image = load_report_image(bad);
    ASSERT_FALSE(image.ok()) << bad.size();
    EXPECT_EQ(image.error().rfind(prefix, 0), 0u) << image.error();
    // Some reason must follow the prefix.
    EXPECT_GT(image.error().size(), prefix.size());
  }
  // The first picture that fails ends the document before anything else.
  auto document = start_report_document(tiny_logo(), "broken");
  // The logo is valid here and the icon is not, so the second picture's failure is reported with
  // the same prefix.
  ASSERT_FALSE(document.ok());
  EXPECT_EQ(document.error().rfind(prefix, 0), 0u);
}

// Parses "{n} 0 obj" at an offset; -1 when the bytes there are something else.
long object_number_at(const std::string& pdf, std::size_t offset) {
  const std::size_t end = pdf.find(" 0 obj\n", offset);
  // Ten digits are enough for the largest 32-bit object number, 4294967295. A match further away
  // belongs to a later object, so the offset did not point at a header.
  if (end == std::string::npos || end - offset > 10) return -1;
  return std::stol(pdf.substr(offset, end - offset));
}

// Object n is at offsets[n - 1]. The free entry for object 0 is checked while reading and not
// stored.
struct Xref {
  std::size_t start = 0;
  std::vector<std::size_t> offsets;  // of objects 1..N
};

Xref read_xref(const std::string& pdf) {
  Xref xref;
  // Searches from the end, because the final startxref is the one that counts. The keyword and its
  // newline take 10 characters, and the number follows.
  const std::size_t tail = pdf.rfind("startxref\n");
  xref.start = std::stoul(pdf.substr(tail + 10));
  std::size_t pos = pdf.find('\n', xref.start + 5) + 1;  // past "xref\n0 N+1\n"
  // Entry 0 is the head of the free list, with generation 65535.
  EXPECT_EQ(pdf.substr(pos, 20), "0000000000 65535 f \n");
  // Entries are exactly 20 bytes: a ten-digit offset, then ten more bytes with the generation, the
  // letter n and the line end. Fixed steps therefore reach the trailer only if no entry is a byte
  // too long or short.
  for (pos += 20; pdf.compare(pos, 7, "trailer") != 0; pos += 20) {
    EXPECT_EQ(pdf.substr(pos + 10, 10), " 00000 n \n");
    xref.offsets.push_back(std::stoul(pdf.substr(pos, 10)));
  }
  return xref;
}

TEST(ReportDocument, OnePageFileLayout) {
  auto document = start_report_document(tiny_logo(), tiny_icon());
  ASSERT_TRUE(document.ok());
  add_report_page(*document, "0 0 0 rg 0 0 1 1 re f\n");
  const std::string pdf = finish_report_document(std::move(*document));

  // The four high bytes in the comment line mark the file as binary for tools that guess the type.
  EXPECT_EQ(pdf.substr(0, 15), std::string("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
  const Xref xref = read_xref(pdf);
  // Two fonts, two pictures, one content stream, one page, the page tree and the catalog.
  ASSERT_EQ(xref.offsets.size(), 8u);
  EXPECT_EQ(pdf.substr(xref.start, 10), "xref\n0 9\n0");
  // The header is 9 bytes for the version line and 6 for the binary comment, so object 1 starts at
  // 15.
  EXPECT_EQ(xref.offsets[0], 15u);
  for (std::size_t n = 1; n <= 8; ++n)
    EXPECT_EQ(object_number_at(pdf, xref.offsets[n - 1]), long(n));
  EXPECT_NE(pdf.find("1 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                     "/WinAnsiEncoding >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(pdf.find("2 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold "
                     "/Encoding /WinAnsiEncoding >>\nendobj\n"),
            std::string::npos);
  // The s suffix keeps the zero bytes among the pixels, where a plain literal would end at the
  // first one. Two pixels of three bytes give the length 6.
  EXPECT_NE(pdf.find("3 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace "
                     "/DeviceRGB /BitsPerComponent 8 /Length 6 >>\nstream\n"
                     "\x7a\x00\x7e\xf3\x92\x00"
                     "\nendstream\nendobj\n"s),
            std::string::npos);
  // The 22 bytes include the content's own newline but not the one added before endstream.
  EXPECT_NE(pdf.find("5 0 obj\n<< /Length 22 >>\nstream\n0 0 0 rg 0 0 1 1 re f\n\nendstream\n"),
            std::string::npos);
  EXPECT_NE(pdf.find("6 0 obj\n<< /Type /Page /Parent 7 0 R /MediaBox [0 0 842 595] /Resources "
                     "<< /Font << /F1 1 0 R /F2 2 0 R >> /XObject << /Logo 3 0 R /Icon 4 0 R >> "
                     ">> /Contents 5 0 R >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(pdf.find("7 0 obj\n<< /Type /Pages /Kids [6 0 R] /Count 1 >>\nendobj\n"),
            std::string::npos);
  EXPECT_NE(pdf.find("8 0 obj\n<< /Type /Catalog /Pages 7 0 R >>\nendobj\nxref\n"),
            std::string::npos);
  // /Size counts entry 0 as well, so eight objects give 9.
  EXPECT_TRUE(pdf.ends_with("trailer\n<< /Size 9 /Root 8 0 R >>\nstartxref\n" +
                            std::to_string(xref.start) + "\n%%EOF\n"));
}

TEST(ReportDocument, PagesAreNumberedInPairsAfterTheFixedObjects) {
  auto document = start_report_document(tiny_logo(), tiny_icon());
  ASSERT_TRUE(document.ok());
  // A page whose text holds the placeholder keeps it: only page objects are rewritten.
  for (const char* content : {"a", "(/Parent 0 0 R) Tj", "c"}) add_report_page(*document, content);
  // Objects 1 to 4 are fixed. Contents take 5, 7 and 9, their pages 6, 8 and 10, and the page tree
  // and catalog follow as 11 and 12.
  EXPECT_EQ(document->pages, (std::vector<std::uint32_t>{6, 8, 10}));
  const std::string pdf = finish_report_document(std::move(*document));
  const Xref xref = read_xref(pdf);
  ASSERT_EQ(xref.offsets.size(), 12u);
  // The reference 11 0 R is one byte longer than the placeholder's 0 0 R, so offsets must count
  // the rewritten pages. Otherwise the objects after the first page would be found too early.
  for (std::size_t n = 1; n <= 12; ++n)
    EXPECT_EQ(object_number_at(pdf, xref.offsets[n - 1]), long(n));
  // Rewriting this text would also make the stream longer than its stated 18 bytes.
  EXPECT_NE(pdf.find("7 0 obj\n<< /Length 18 >>\nstream\n(/Parent 0 0 R) Tj\nendstream"),
            std::string::npos);
  for (const char* page :
       {"6 0 obj\n<< /Type /Page /Parent 11 0 R ", "8 0 obj\n<< /Type /Page /Parent 11 0 R ",
        "10 0 obj\n<< /Type /Page /Parent 11 0 R "}) {
    EXPECT_NE(pdf.find(page), std::string::npos) << page;
  }
  EXPECT_NE(pdf.find("11 0 obj\n<< /Type /Pages /Kids [6 0 R 8 0 R 10 0 R] /Count 3 >>"),
            std::string::npos);
  EXPECT_NE(pdf.find("<< /Size 13 /Root 12 0 R >>"), std::string::npos);
}

struct PlaceholderCase {
  std::string text;
  std::string replacement;
  std::string result;
};

// Prints the text quoted, so the empty row is still visible in a failure message.
void PrintTo(const PlaceholderCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

class ParentPlaceholder : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(ParentPlaceholder, EveryOccurrenceLeftToRight) {
  EXPECT_EQ(replace_parent_placeholder(GetParam().text, GetParam().replacement), GetParam().result);
}

// Adjacent matches are both replaced. The row with /Parent 10 0 R is a near miss: neither half
// holds the exact placeholder, so the text stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, ParentPlaceholder,
    ::testing::Values(
        PlaceholderCase{"", "/Parent 7 0 R", ""},
        PlaceholderCase{"<< /Parent 0 0 R >>", "/Parent 7 0 R", "<< /Parent 7 0 R >>"},
        PlaceholderCase{"/Parent 0 0 R/Parent 0 0 R x /Parent 0 0 R", "P", "PP x P"},
        PlaceholderCase{"/Parent 0 0 /Parent 10 0 R", "P", "/Parent 0 0 /Parent 10 0 R"},
        // The replacement is not searched again.
        PlaceholderCase{"/Parent 0 0 R", "x/Parent 0 0 R", "x/Parent 0 0 R"}));

TEST(ReportDocument, ObjectRefs) {
  // The last number is the largest 32-bit value, which would turn negative if it were formatted as
  // signed.
  EXPECT_EQ(format_object_refs({6, 8, 4294967295u}),
            (std::vector<std::string>{"6 0 R", "8 0 R", "4294967295 0 R"}));
  EXPECT_TRUE(format_object_refs({}).empty());
}

}  // namespace
}  // namespace vz::reports
