// Tests that need a tool of the test machine (Xvfb, xdotool, minisign, a D-Bus session, a
// keyring...) skip without it, so they can run anywhere. scripts/test.sh sets
// VZ_REQUIRE_TEST_TOOLS=1, which turns such a skip into a failure: there every tool it installs
// must be present.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vz::test_tools {

inline bool required() {
  const char* value = std::getenv("VZ_REQUIRE_TEST_TOOLS");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

inline bool have_program(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace vz::test_tools

// Skips the test (or fails it, under VZ_REQUIRE_TEST_TOOLS) unless `present`; `what` names what
// is missing. Usable where GTEST_SKIP is: in a test body, SetUp or SetUpTestSuite.
#define VZ_NEEDS(present, what)                                             \
  if (present) {                                                            \
  } else if (::vz::test_tools::required())                                  \
    GTEST_FAIL() << (what) << " is missing (VZ_REQUIRE_TEST_TOOLS is set)"; \
  else                                                                      \
    GTEST_SKIP() << (what) << " is missing"
