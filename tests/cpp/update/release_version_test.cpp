// The release version embedded in an executable: found among other bytes, checked against the
// manifest's version and the running one, and compiled into this build.
#include "update/release_version.h"

#include <gtest/gtest.h>

#include "config/app_config.h"

namespace vz::update {
namespace {

using namespace std::string_literals;

// Feeds hand-made byte strings to the reader of embedded versions and to the check that compares a
// package with the offered and running versions. Both tables build their input from this ELF start
// and marked(), and a row's empty text field decides whether success or failure is expected. The
// last test passes the marker compiled into this build through the same reader, so writer and
// reader must agree on the format. The s suffix keeps the final NUL, which makes this string 8
// bytes long.
const std::string kElf =
    "\x7f"
    "ELF\x02\x01\x01\0"s;

// The closing NUL belongs to the format, since a version without it is refused. marked("") gives
// the marker followed at once by NUL, which counts as no version.
std::string marked(const std::string& version) { return "VZ-RELEASE-VERSION=" + version + '\0'; }

TEST(EmbeddedReleaseVersion, FoundAmongTheBytesOrRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string version;  // empty: refused with `error`
    const char* error;
  };
  // V is also the marker's first letter, so every padding byte looks like a possible start. The
  // last one stands directly before the real marker, and a search that skips too far would miss
  // it.
  const std::string padding(100'000, 'V');
  // Repeats of one version count as one, while 0.1.0 beside 0.3.0 is refused. The text after a
  // marker must be a version up to its NUL: "0.3.0 or 9.9.9" does not yield 0.3.0, and 65 digits
  // are refused even though they are closed.
  const Case cases[] = {
      {"a marked executable", kElf + padding + marked("0.3.0") + padding, "0.3.0", ""},
      {"a pre-release", kElf + marked("1.0.0-beta.2+build.7"), "1.0.0-beta.2+build.7", ""},
      {"the marker constant beside the version", kElf + marked("") + marked("0.3.0"), "0.3.0", ""},
      {"the same version twice", marked("0.3.0") + padding + marked("0.3.0"), "0.3.0", ""},
      {"a marker at the very end", kElf + marked("0.3.0") + "VZ-RELEASE-VERSION=", "0.3.0", ""},
      {"no marker", kElf + padding, "", "carries no release version"},
      {"the marker constant alone", kElf + marked(""), "", "carries no release version"},
      {"a version not closed by NUL", kElf + "VZ-RELEASE-VERSION=0.3.0", "",
       "carries no release version"},
      {"other characters after the marker", kElf + marked("0.3.0 or 9.9.9"), "",
       "carries no release version"},
      {"a version past the length read", kElf + marked(std::string(65, '1')), "",
       "carries no release version"},
      {"two different versions", kElf + marked("0.1.0") + padding + marked("0.3.0"), "",
       "more than one release version"},
  };
  for (const Case& c : cases) {
    auto found = embedded_release_version(c.bytes);
    if (!c.version.empty()) {
      ASSERT_TRUE(found) << c.name << ": " << found.error();
      EXPECT_EQ(*found, c.version) << c.name;
    } else {
      // The message reads *found only when the assertion fails, which is when a value exists.
      ASSERT_FALSE(found) << c.name << ": " << *found;
      EXPECT_NE(found.error().find(c.error), std::string::npos) << c.name << ": " << found.error();
    }
  }
}

TEST(PackageVersion, MustBeTheOfferedOneAndNewerThanTheRunningOne) {
  struct Case {
    std::string package;
    const char* offered;
    const char* current;
    const char* error;  // empty: accepted
  };
  // A leading v and build metadata do not make versions differ, so 0.3.0+build.9 passes as the
  // offered 0.3.0. The package 0.2.0 offered as 0.3.0 is both a mismatch and not newer than the
  // running 0.2.0; the expected text shows that the mismatch is reported first.
  const Case cases[] = {
      {marked("0.3.0"), "0.3.0", "0.2.0", ""},
      {marked("0.3.0"), "v0.3.0", "0.2.0", ""},
      {marked("0.3.0+build.9"), "0.3.0", "0.2.0", ""},
      {marked("0.1.0"), "9.9.9", "0.2.0",
       "the update package is release 0.1.0, not the offered 9.9.9"},
      {marked("0.2.0"), "0.3.0", "0.2.0",
       "the update package is release 0.2.0, not the offered 0.3.0"},
      {marked("0.3.0-beta.1"), "0.3.0", "0.2.0", "is release 0.3.0-beta.1, not the offered 0.3.0"},
      {marked("0.2.0"), "0.2.0", "0.2.0",
       "the update package's release 0.2.0 is not newer than the running 0.2.0"},
      {marked("0.1.0"), "0.1.0", "0.2.0", "is not newer than the running 0.2.0"},
      {marked("1.x"), "1.0.0", "0.2.0", "the update package's release version is not valid"},
      {kElf, "0.3.0", "0.2.0", "the update package carries no release version"},
  };
  for (const Case& c : cases) {
    Status checked = check_package_version(c.package, c.offered, c.current);
    if (*c.error == '\0') {
      EXPECT_TRUE(checked) << c.offered << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.package;
      EXPECT_NE(checked.error().find(c.error), std::string::npos) << checked.error();
    }
  }
}

TEST(CompiledReleaseVersion, IsTheConfiguredVersionAsTheUpdaterReadsIt) {
  // The string built here must still contain the marker's closing NUL, or the reader would refuse
  // it.
  auto found = embedded_release_version(kElf + std::string(compiled_release_version_marker()));
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(*found, app_config().version);
}

}  // namespace
}  // namespace vz::update
