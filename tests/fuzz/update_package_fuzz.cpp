// Fuzzes what the updater reads from the network before trusting it: the release manifest, the
// minisign signature, the package's archive and the version texts. Nothing may crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/manifest.h"
#include "update/minisign.h"
#include "update/package.h"
#include "update/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto release = vz::update::parse_release_manifest(text);
  if (release) {
    (void)vz::update::parse_version(release->version);
    (void)vz::update::parse_minisign_signature(release->signature);
  }
  auto key = vz::update::parse_minisign_public_key(text);
  auto signature = vz::update::parse_minisign_signature(text);
  if (key && signature) (void)vz::update::verify_minisign(text, *signature, *key);
  auto version = vz::update::parse_version(text);
  if (version) (void)vz::update::compare_versions(*version, *version);
  (void)vz::update::extract_executable(text, "veraro-zuzova");
  return 0;
}
