// Release version parsing and order.
#include "update/version.h"

#include <gtest/gtest.h>

namespace vz::update {
namespace {

// Checks parse_version and compare_versions with two tables, one of ordered pairs and one of
// strings that must not parse. Each pair is compared in both directions, and the second result
// must have the opposite sign.
struct OrderCase {
  const char* a;
  const char* b;
  int expected;  // sign of compare(a, b)
};

class VersionOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, ComparesLikeReleases) {
  const auto& c = GetParam();
  auto a = parse_version(c.a);
  auto b = parse_version(c.b);
  ASSERT_TRUE(a) << a.error();
  ASSERT_TRUE(b) << b.error();
  const int got = compare_versions(*a, *b);
  // Only the sign counts, so compare_versions may return any positive or negative number.
  EXPECT_EQ((got > 0) - (got < 0), c.expected) << c.a << " vs " << c.b;
  const int back = compare_versions(*b, *a);
  EXPECT_EQ((back > 0) - (back < 0), -c.expected);
}

// Numeric parts compare as numbers, so 0.10.0 is above 0.9.9 and beta.2 is below beta.11. A
// numeric identifier ranks below a word, and build metadata is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionOrder,
    testing::Values(
        OrderCase{"0.2.0", "0.2.0", 0}, OrderCase{"0.2.1", "0.2.0", 1},
        OrderCase{"0.10.0", "0.9.9", 1}, OrderCase{"1.0.0", "0.99.99", 1},
        OrderCase{"v0.3.0", "0.2.0", 1}, OrderCase{"0.3.0-beta.1", "0.3.0", -1},
        OrderCase{"0.3.0-beta.1", "0.2.0", 1}, OrderCase{"1.0.0-alpha", "1.0.0-alpha.1", -1},
        OrderCase{"1.0.0-alpha.beta", "1.0.0-beta", -1},
        OrderCase{"1.0.0-beta.2", "1.0.0-beta.11", -1}, OrderCase{"1.0.0-rc.1", "1.0.0-beta.11", 1},
        OrderCase{"1.0.0-1", "1.0.0-alpha", -1}, OrderCase{"0.2.0+build.9", "0.2.0", 0}));

class InvalidVersion : public testing::TestWithParam<const char*> {};

TEST_P(InvalidVersion, IsRefused) { EXPECT_FALSE(parse_version(GetParam())); }

// The last string has a number too large for 64 bits, which must be refused and not wrap around.
INSTANTIATE_TEST_SUITE_P(Table, InvalidVersion,
                         testing::Values("", "0.2", "0.2.0.1", "a.b.c", "01.2.3", "1.2.3-",
                                         "1.2.3-beta..1", "1.2.3-be ta", "-1.2.3",
                                         "1.2.99999999999999999999"));

}  // namespace
}  // namespace vz::update
