// The session file's JSON reader and writer over the accepted forms and each way a file can be
// wrong.
#include "session/stored_auth_session.h"

#include <gtest/gtest.h>

namespace vz::session {
namespace {

// These tests pin down what the session reader accepts, the exact wording and position of each
// error, and what the writer emits. One table of texts drives the reader: a row with an empty
// error must parse to the given pair, and a row with an error must fail with precisely that
// string. Separate tests then check the writer's bytes, feed them back through the reader, and
// make sure that error messages carry none of the file's content. Changing an error text or the
// way columns are counted therefore breaks rows here.
struct ReadCase {
  std::string name;
  std::string text;
  // Empty: the text must read as {token, role}; else the exact error.
  std::string error;
  // Most rows that must parse use this pair, so they can leave out both values. A row that expects
  // other texts has to pass an empty error first, because the fields are filled in order.
  std::string token = "tok";
  std::string role = "hr";
};

class ReaderTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTable, ReadsOrNamesTheProblem) {
  const ReadCase& c = GetParam();
  auto read = parse_stored_auth_session(c.text);
  // The ASSERT lines stop the test before a result of the wrong kind is read: the value exists
  // only on success and the error only on failure.
  if (c.error.empty()) {
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->token, c.token);
    EXPECT_EQ(read->role, c.role);
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.error);
  }
}

// Puts `levels` opening brackets before `inner` and as many closing ones after it, so nested(2,
// "") gives [[]].
std::string nested(int levels, const std::string& inner) {
  return std::string(static_cast<std::size_t>(levels), '[') + inner +
         std::string(static_cast<std::size_t>(levels), ']');
}

// An object whose skipped key holds `levels` more levels of arrays: the object itself is one.
std::string object_with_depth(int total) {
  // The text before the brackets is 19 characters long, so the first bracket stands at column 20.
  // With a total of 129 there are 128 brackets, and the last one, which opens level 129, stands at
  // column 147. That is the position the rejected row expects, so a change to this prefix moves
  // it.
  return R"({"token":"tok","x":)" + nested(total - 1, "") + R"(,"role":"hr"})";
}

// Lines and columns count from 1. A wrong type is reported where the value starts, a duplicate
// where the second key starts, and a missing field or wrong array length at the closing bracket.
// Input that ends early is reported one past its last character: the 14 characters of the
// unterminated object give column 15. The UTF-8 errors instead give a byte offset from 0, so the
// bad byte after the 10 bytes of {"token":" is byte 10. In 01 the 0 is already a whole number, so
// the 1 at column 31 is what fails. The row names become test names.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderTable,
    ::testing::Values(
        ReadCase{"object", R"({"token":"tok","role":"hr"})", ""},
        ReadCase{"object_any_order", R"({"role":"hr","token":"tok"})", ""},
        ReadCase{"blanks_around", " \t\r\n{ \"token\" : \"tok\" ,\n \"role\":\"hr\" }\n\r\t ", ""},
        ReadCase{"array", R"(["tok","hr"])", ""},
        ReadCase{"array_blanks", "[ \"tok\" ,\n\"hr\" ]\n", ""},
        ReadCase{"unknown_key_nested_value_skipped",
                 R"({"role":"hr","extra":{"a":[1,2.5e-3,{"b":null}],"c":true},"token":"tok"})", ""},
        ReadCase{"empty_texts", R"({"token":"","role":""})", "", "", ""},
        ReadCase{"escapes", R"({"token":"a\"b\\c\/d\n\u00e9\ud83d\ude00","role":"h\tr"})", "",
                 "a\"b\\c/d\n\xC3\xA9\xF0\x9F\x98\x80", "h\tr"},
        ReadCase{"raw_multibyte", "{\"token\":\"\xE2\x82\xAC\",\"role\":\"hr\"}", "",
                 "\xE2\x82\xAC", "hr"},
        ReadCase{"depth_128_accepted", object_with_depth(128), ""},
        ReadCase{"depth_129_rejected", object_with_depth(129),
                 "recursion limit exceeded at line 1 column 147"},
        ReadCase{"array_depth_129_rejected", "[\"tok\"," + nested(128, "") + "]",
                 "recursion limit exceeded at line 1 column 135"},
        ReadCase{"missing_role", R"({"token":"tok"})", "missing field `role` at line 1 column 15"},
        ReadCase{"missing_token", R"({"role":"hr"})", "missing field `token` at line 1 column 13"},
        ReadCase{"missing_both", "{}", "missing field `token` at line 1 column 2"},
        ReadCase{"duplicate_token", R"({"token":"a","role":"hr","token":"b"})",
                 "duplicate field `token` at line 1 column 26"},
        ReadCase{"duplicate_role", "{\"role\":\"hr\",\n\"role\":\"x\",\"token\":\"t\"}",
                 "duplicate field `role` at line 2 column 1"},
        ReadCase{"token_number", R"({"token":5,"role":"hr"})",
                 "invalid type: number, expected a string at line 1 column 10"},
        ReadCase{"role_null", R"({"token":"t","role":null})",
                 "invalid type: null, expected a string at line 1 column 21"},
        ReadCase{"role_object", R"({"token":"t","role":{"a":1}})",
                 "invalid type: map, expected a string at line 1 column 21"},
        ReadCase{"token_array", R"({"token":["t"],"role":"hr"})",
                 "invalid type: sequence, expected a string at line 1 column 10"},
        ReadCase{"token_bool", R"({"token":true,"role":"hr"})",
                 "invalid type: boolean, expected a string at line 1 column 10"},
        ReadCase{"array_one", R"(["tok"])",
                 "invalid length 1, expected an array of two strings at line 1 column 7"},
        ReadCase{"array_three", R"(["tok","hr","x"])",
                 "invalid length 3, expected an array of two strings at line 1 column 16"},
        ReadCase{"array_empty", "[]",
                 "invalid length 0, expected an array of two strings at line 1 column 2"},
        ReadCase{"array_number", R"(["tok",7])",
                 "invalid type: number, expected a string at line 1 column 8"},
        ReadCase{"trailing_letter", R"({"token":"tok","role":"hr"}x)",
                 "trailing characters at line 1 column 28"},
        ReadCase{"trailing_second_value", "[\"tok\",\"hr\"]\n[]",
                 "trailing characters at line 2 column 1"},
        ReadCase{"top_level_string", R"("tok")",
                 "invalid type: string, expected an object with token and role or an array of two "
                 "strings at line 1 column 1"},
        ReadCase{"empty", "", "EOF while parsing a value at line 1 column 1"},
        ReadCase{"blanks_only", " \n ", "EOF while parsing a value at line 2 column 2"},
        ReadCase{"unterminated_object", R"({"token":"tok")",
                 "EOF while parsing an object at line 1 column 15"},
        ReadCase{"unterminated_string", R"({"token":"to)",
                 "EOF while parsing a string at line 1 column 13"},
        ReadCase{"missing_colon", R"({"token" "tok"})", "expected `:` at line 1 column 10"},
        ReadCase{"unquoted_key", R"({token:"tok"})", "key must be a string at line 1 column 2"},
        ReadCase{"trailing_comma", R"({"token":"tok","role":"hr",})",
                 "trailing comma at line 1 column 28"},
        ReadCase{"bad_separator", R"({"token":"tok";"role":"hr"})",
                 "expected `,` or `}` at line 1 column 15"},
        ReadCase{"bad_escape", R"({"token":"\q","role":"hr"})",
                 "invalid escape at line 1 column 13"},
        ReadCase{"lone_surrogate", R"({"token":"\ud800","role":"hr"})",
                 "lone leading surrogate in hex escape at line 1 column 17"},
        ReadCase{"control_character", "{\"token\":\"a\tb\",\"role\":\"hr\"}",
                 "control character (\\u0000-\\u001F) found while parsing a string at line 1 "
                 "column 12"},
        ReadCase{"bad_number_in_skipped", R"({"token":"t","role":"hr","n":01})",
                 "expected `,` or `}` at line 1 column 31"},
        ReadCase{"bad_literal_in_skipped", R"({"token":"t","role":"hr","n":nul})",
                 "expected value at line 1 column 30"},
        ReadCase{"invalid_utf8", "{\"token\":\"\xC3\x28\",\"role\":\"hr\"}",
                 "invalid UTF-8 at byte 10"},
        ReadCase{"overlong_utf8", "[\"\xC0\xAF\",\"hr\"]", "invalid UTF-8 at byte 2"},
        ReadCase{"bom_is_not_blank", "\xEF\xBB\xBF[\"tok\",\"hr\"]",
                 "expected value at line 1 column 1"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(StoredAuthSessionWriter, WritesCompactTokenFirst) {
  auto text = serialize_stored_auth_session({"a\"b\n\xC3\xA9", "hr"});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "{\"token\":\"a\\\"b\\n\xC3\xA9\",\"role\":\"hr\"}");
  auto back = parse_stored_auth_session(*text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->token, "a\"b\n\xC3\xA9");
}

// The byte FF can't occur in UTF-8, so the writer has to return an error instead of producing text
// that the reader would refuse.
TEST(StoredAuthSessionWriter, InvalidUtf8IsASerializeError) {
  EXPECT_FALSE(serialize_stored_auth_session({"\xFF", "hr"}).ok());
}

// The texts fail in four ways: a duplicate field, a wrong top-level type, a wrong array length and
// a missing field next to an unknown key. In each one the marker sits where a message might be
// tempted to repeat it, as a value or as a key, and the error must not contain it.
TEST(StoredAuthSessionReader, ErrorsNeverQuoteTheFile) {
  for (const std::string text :
       {R"({"token":"s3cr3t","role":"s3cr3t","token":"s3cr3t"})", R"("s3cr3t")",
        R"(["s3cr3t","s3cr3t","s3cr3t"])", R"({"s3cr3t":"s3cr3t"})"}) {
    auto read = parse_stored_auth_session(text);
    ASSERT_FALSE(read.ok()) << text;
    EXPECT_EQ(read.error().find("s3cr3t"), std::string::npos) << read.error();
  }
}

}  // namespace
}  // namespace vz::session
