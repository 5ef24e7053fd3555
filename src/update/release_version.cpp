// Reading the embedded release version: a byte search for the marker over the whole executable.
#include "update/release_version.h"

#include <algorithm>
#include <functional>

#include "update/version.h"

namespace vz::update {
namespace {

bool is_version_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
         c == '-' || c == '+';
}

// The version text after a marker that ends at `from`, when a NUL byte closes it.
std::string_view version_after(std::string_view bytes, std::size_t from) {
  const std::string_view rest =
      bytes.substr(from, std::min(bytes.size() - from, kMaxEmbeddedVersionLength + 1));
  const auto end = std::find_if_not(rest.begin(), rest.end(), is_version_char);
  if (end == rest.begin() || end == rest.end() || *end != '\0') return {};
  return rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
}

}  // namespace

Result<std::string> embedded_release_version(std::string_view executable) {
  const std::boyer_moore_horspool_searcher marker(kReleaseVersionMarker.begin(),
                                                  kReleaseVersionMarker.end());
  std::string_view found;
  for (auto at = executable.begin();;) {
    at = std::search(at, executable.end(), marker);
    if (at == executable.end()) break;
    const auto from = static_cast<std::size_t>(at - executable.begin());
    const std::string_view version = version_after(executable, from + kReleaseVersionMarker.size());
    if (!version.empty()) {
      if (!found.empty() && version != found)
        return fail("the update package carries more than one release version");
      found = version;
    }
    at += static_cast<std::ptrdiff_t>(kReleaseVersionMarker.size());
  }
  if (found.empty()) return fail("the update package carries no release version");
  return std::string(found);
}

Status check_package_version(std::string_view executable, std::string_view offered,
                             std::string_view current) {
  auto embedded = embedded_release_version(executable);
  if (!embedded) return std::move(embedded).take_error();
  auto package = parse_version(*embedded);
  if (!package)
    return fail("the update package's release version is not valid: " + package.error());
  auto manifest = parse_version(offered);
  if (!manifest) return fail("the release manifest's " + manifest.error());
  auto running = parse_version(current);
  if (!running) return fail("the current version is not valid: " + running.error());
  if (compare_versions(*package, *manifest) != 0) {
    return fail("the update package is release " + *embedded + ", not the offered " +
                std::string(offered));
  }
  if (compare_versions(*package, *running) <= 0) {
    return fail("the update package's release " + *embedded + " is not newer than the running " +
                std::string(current));
  }
  return ok_status();
}

}  // namespace vz::update
