// Release versions as the update manifest gives them (semantic versioning) and their order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace vz::update {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after "-"
};

// "1.2.3", "v1.2.3", "1.2.3-beta.2", "1.2.3+build.5" (build metadata is ignored).
Result<Version> parse_version(std::string_view text);

// Negative, zero or positive as `a` precedes, equals or follows `b` in release order.
int compare_versions(const Version& a, const Version& b);

}  // namespace vz::update
