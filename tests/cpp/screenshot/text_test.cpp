// Outside text on its way into log lines and error texts: control characters, charsets, UTF-8.
#include <gtest/gtest.h>

#include "common/utf8_text.h"
#include "net/body_text.h"

namespace vz {
namespace {

struct BlankCase {
  std::string input;
  std::string expected;
};

class BlankControlChars : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankControlChars, LeavesOneLineOfPrintableText) {
  EXPECT_EQ(blank_control_chars(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlankControlChars,
    ::testing::Values(BlankCase{"plain", "plain"},
                      // A forged second line and terminal escapes lose their force.
                      BlankCase{"a\r\nUploaded screenshot", "a  Uploaded screenshot"},
                      BlankCase{"\x1b[31mred\x1b[0m", " [31mred [0m"},
                      BlankCase{std::string("nul\0x", 5), "nul x"}, BlankCase{"del\x7f", "del "},
                      BlankCase{"c1\xC2\x85"
                                "end",
                                "c1 end"},  // U+0085 NEXT LINE
                      BlankCase{"Jos\xC3\xA9 \xE2\x9C\x93", "Jos\xC3\xA9 \xE2\x9C\x93"},
                      BlankCase{"bad\xFF", "bad\xEF\xBF\xBD"}));

TEST(Utf8, EachIllFormedSubsequenceBecomesOneReplacement) {
  // Truncated 3-byte sequence, overlong "/", a surrogate, a value above U+10FFFF.
  EXPECT_EQ(utf8_repair("\xE2\x9C"
                        "a"),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(utf8_repair("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8_repair("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf8_repair("\xF4\x90\x80\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(is_valid_utf8("\xEF\xBF\xBD ok \xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_valid_utf8("\xF0\x9F\x98"));
}

struct BodyCase {
  std::string body;
  std::string content_type;
  std::string expected;
};

class DecodeBodyText : public ::testing::TestWithParam<BodyCase> {};

TEST_P(DecodeBodyText, FollowsTheCharsetAndTheByteOrderMark) {
  EXPECT_EQ(decode_body_text(GetParam().body, GetParam().content_type), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeBodyText,
    ::testing::Values(
        BodyCase{"{\"error\":1}", "application/json", "{\"error\":1}"},
        BodyCase{"caf\xE9", "text/plain; charset=ISO-8859-1", "caf\xC3\xA9"},
        BodyCase{"\x80", "text/plain; charset=\"latin1\"", "\xE2\x82\xAC"},  // windows-1252 euro
        BodyCase{"caf\xE9", "text/plain", "caf\xEF\xBF\xBD"},                // UTF-8 by default
        BodyCase{"caf\xE9", "text/plain; charset=no-such-charset", "caf\xEF\xBF\xBD"},
        // The byte-order mark decides over the header, and is dropped.
        BodyCase{"\xEF\xBB\xBFok", "text/plain; charset=iso-8859-1", "ok"},
        BodyCase{std::string("\xFF\xFEo\0k\0", 6), "text/plain", "ok"},
        BodyCase{std::string("\xFE\xFF\0o\0k", 6), "", "ok"},
        // An odd byte at the end of UTF-16 is malformed.
        BodyCase{std::string("o\0k", 3), "text/plain; charset=utf-16le", "o\xEF\xBF\xBD"},
        BodyCase{"", "text/plain", ""}));

TEST(ContentTypeCharset, ReadsTheParameterCaseInsensitively) {
  EXPECT_EQ(content_type_charset("text/html; Charset=\"UTF-8\"; x=y"), "utf-8");
  EXPECT_EQ(content_type_charset("text/html;boundary=a;charset=koi8-r"), "koi8-r");
  EXPECT_EQ(content_type_charset("text/html"), "");
}

}  // namespace
}  // namespace vz
