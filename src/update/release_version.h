// The release version a build embeds in its executable, as kReleaseVersionMarker followed by the
// version and a NUL byte, and its reading from a package's verified bytes (the executable is never
// run), so that the version installed is the version signed, whatever the manifest says.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace vz::update {

inline constexpr std::string_view kReleaseVersionMarker = "VZ-RELEASE-VERSION=";
// The longest version text read after the marker.
inline constexpr std::size_t kMaxEmbeddedVersionLength = 64;

// The version embedded in `executable`: the text of version characters (letters, digits, ".",
// "-", "+") between a marker and a NUL byte. Marker texts followed by anything else (the marker
// constant itself, followed by NUL alone) are passed over. Fails when no version is embedded, or
// more than one different one is.
Result<std::string> embedded_release_version(std::string_view executable);

// Succeeds when the version embedded in `executable` is `offered` (the manifest's version) and
// newer than `current` (the running program's), both compared as release versions.
Status check_package_version(std::string_view executable, std::string_view offered,
                             std::string_view current);

}  // namespace vz::update
