// The release manifest served at the update endpoint: the release's version, notes and date, and
// per platform the package URL and its minisign signature.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::update {

// The platform entry of this program's builds.
inline constexpr std::string_view kUpdateTarget = "linux-x86_64";

struct Release {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string url;
  std::string signature;
};

// Reads the manifest and the entry of `target`; the package URL must be https.
Result<Release> parse_release_manifest(std::string_view text,
                                       std::string_view target = kUpdateTarget);

}  // namespace vz::update
