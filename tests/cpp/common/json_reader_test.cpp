// The host's JSON reader: the same values as nlohmann's own reader, key order and repeated keys
// included, in time that stays proportional to the text for objects of very many keys.
#include "common/json_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "common/secure_bytes.h"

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

TEST(JsonReader, NestingNeedsNoStackOfItsOwn) {
  const std::size_t depth = 200'000;
  const Json read = parse_json(std::string(depth, '[') + std::string(depth, ']'));
  ASSERT_TRUE(read.is_array());
  EXPECT_TRUE(parse_json(std::string(depth, '[')).is_discarded());
}

TEST(JsonReader, GivesTheReadersTextOfAFault) {
  std::string error;
  EXPECT_TRUE(parse_json("<html>busy</html>", &error).is_discarded());
  EXPECT_NE(error.find("parse error at line 1, column 1"), std::string::npos) << error;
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
