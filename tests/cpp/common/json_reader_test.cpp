// The host's JSON reader: the same values as nlohmann's own reader, key order and repeated keys
// included, in time that stays proportional to the text for objects of very many keys; and the
// bounds of a reader of outside text: 64 levels, short fault texts, nothing after the value.
#include "common/json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/secure_bytes.h"
#include "common/utf8.h"

namespace vz {
namespace {

class SameAsTheLibrary : public ::testing::TestWithParam<std::string> {};

TEST_P(SameAsTheLibrary, ReadsTheSameValue) {
  const std::string& text = GetParam();
  const Json expected = Json::parse(text, nullptr, false);
  const Json read = parse_json(text);
  ASSERT_EQ(read.is_discarded(), expected.is_discarded()) << text;
  if (!expected.is_discarded()) {
    EXPECT_EQ(read.dump(), expected.dump()) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SameAsTheLibrary,
    ::testing::Values("null", "true", "-12", "18446744073709551615", "1.5e3",
                      "\"t\\u00e9xt\\ud83d\\ude00\"", "[]", "{}", "[1,[2,[3,{}]],\"x\"]",
                      "{\"b\":1,\"a\":{\"d\":[],\"c\":null}}",
                      // A repeated key keeps the first one's place and the last one's value.
                      "{\"a\":1,\"b\":2,\"a\":3}",
                      "{\"a\":{\"x\":1},\"a\":[2],\"b\":0,\"a\":\"last\"}",
                      "[{\"k\":1,\"k\":2},{\"k\":3}]",
                      // Not JSON.
                      "", "nul", "{\"a\":}", "{\"a\":1,}", "[1,2", "{\"a\" 1}", "\"\xff\"", "01",
                      "{} {}", "\"unterminated"));

TEST(JsonReader, KeepsTheOrderOfAQuarterMillionKeysWithoutASearchPerKey) {
  // Read key by key with a search, 250,000 keys cost some 3·10¹⁰ comparisons: far past the
  // test's time-out. Read in order, a fraction of a second.
  constexpr int kKeys = 250'000;
  std::string text = "{";
  for (int i = 0; i < kKeys; ++i) {
    if (i > 0) text += ',';
    text += "\"k" + std::to_string(kKeys - i) + "\":" + std::to_string(i);
  }
  text += ",\"k1\":\"again\"}";
  const Json read = parse_json(text);
  ASSERT_TRUE(read.is_object());
  ASSERT_EQ(read.size(), static_cast<std::size_t>(kKeys));
  auto it = read.begin();
  EXPECT_EQ(it.key(), "k250000");
  EXPECT_EQ(it.value(), 0);
  EXPECT_EQ(std::prev(read.end()).key(), "k1");
  EXPECT_EQ(std::prev(read.end()).value(), "again");
}

TEST(JsonReader, ReadsWideArraysAndLongTextsWhole) {
  const std::string long_text(8u << 20, 'x');
  std::string text = "[\"" + long_text + "\"";
  for (int i = 0; i < 500'000; ++i) text += ",0";
  text += "]";
  const Json read = parse_json(text);
  ASSERT_TRUE(read.is_array());
  EXPECT_EQ(read.size(), 500'001u);
  EXPECT_EQ(read[0].get_ref<const std::string&>(), long_text);
}

TEST(JsonReader, ReadsSixtyFourLevelsAndRefusesTheNext) {
  EXPECT_TRUE(
      parse_json(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')).is_array());
  std::string error;
  const std::string deeper =
      "{\"a\":" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}";
  EXPECT_TRUE(parse_json(deeper, &error).is_discarded());
  EXPECT_EQ(error, "nested deeper than 64 levels");
  // A manifest of 16 MiB of "[" once took the host past 2 GB: it now stops at the 65th.
  EXPECT_TRUE(parse_json(std::string(16u << 20, '['), &error).is_discarded());
  EXPECT_EQ(error, "nested deeper than 64 levels");
}

struct RefusedCase {
  std::string text;
  std::string error;  // the start of the reader's text
};

class RefusesTrailingText : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesTrailingText, NothingButBlanksAfterTheValue) {
  std::string error;
  EXPECT_TRUE(parse_json(GetParam().text, &error).is_discarded()) << GetParam().text;
  EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Table, RefusesTrailingText,
    ::testing::Values(RefusedCase{"{\"a\":1}\0garbage"s, "a NUL byte at offset 7"},
                      RefusedCase{"{\"a\":1}\0"s, "a NUL byte at offset 7"},
                      RefusedCase{"\0"s, "a NUL byte at offset 0"},
                      RefusedCase{"[\"a\0b\"]"s, "a NUL byte at offset 3"},
                      RefusedCase{"{\"a\":1} x", "[json.exception.parse_error.101]"},
                      RefusedCase{"{\"a\":1}\n\t{}", "[json.exception.parse_error.101]"}));

TEST(JsonReader, BlanksAroundTheValueAreFine) {
  EXPECT_EQ(parse_json(" \r\n\t{\"a\":1} \n"), Json({{"a", 1}}));
}

TEST(JsonReader, GivesTheReadersTextOfAFault) {
  std::string error;
  EXPECT_TRUE(parse_json("<html>busy</html>", &error).is_discarded());
  EXPECT_NE(error.find("parse error at line 1, column 1"), std::string::npos) << error;
}

TEST(JsonReader, CutsTheFaultTextOfALongTokenAtACharacter) {
  // The library quotes the whole token it stopped at: here a text of a megabyte, never closed.
  for (const std::string unit : {"a", "\xc3\xa9", "\xe2\x82\xac"}) {
    std::string text = "\"";
    while (text.size() < (1u << 20)) text += unit;
    std::string error;
    ASSERT_TRUE(parse_json(text, &error).is_discarded());
    EXPECT_LE(error.size(), kMaxJsonErrorBytes + 3);
    EXPECT_EQ(error.rfind("[json.exception.parse_error.101] parse error at line 1", 0), 0u)
        << error;
    EXPECT_FALSE(utf8::first_invalid(error).has_value()) << error;
  }
}

TEST(JsonReader, RefusesARepeatedTopLevelKeyWhenAsked) {
  const JsonReadOptions unique{.unique_top_level_keys = true};
  std::string error;
  EXPECT_TRUE(parse_json_as<Json>("{\"a\":1,\"b\":2,\"a\":3}", &error, unique).is_discarded());
  EXPECT_EQ(error, "a key of the top-level object is repeated");
  // Below the top, and when not asked, the last value of a repeated key holds.
  EXPECT_EQ(parse_json_as<Json>("{\"a\":{\"b\":1,\"b\":2}}", nullptr, unique),
            Json({{"a", {{"b", 2}}}}));
  EXPECT_EQ(parse_json_as<Json>("[{\"a\":1,\"a\":2}]", nullptr, unique),
            Json::parse("[{\"a\":2}]"));
  EXPECT_EQ(parse_json("{\"a\":1,\"a\":3}"), Json({{"a", 3}}));
}

TEST(JsonReader, ReadsIntoOtherStringTypes) {
  using WipingJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, WipingString, bool,
                                          std::int64_t, std::uint64_t, double, WipingAllocator>;
  const WipingJson read = parse_json_as<WipingJson>("{\"b\":\"secret\",\"a\":[1],\"b\":\"kept\"}");
  ASSERT_TRUE(read.is_object());
  EXPECT_EQ(read.dump(), "{\"b\":\"kept\",\"a\":[1]}");
}

}  // namespace
}  // namespace vz
