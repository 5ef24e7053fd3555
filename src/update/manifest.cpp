// Release manifest reading.
#include "update/manifest.h"

#include "common/json.h"
#include "net/allow_list.h"

namespace vz::update {
namespace {

std::string text_field(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Result<Release> parse_release_manifest(std::string_view text, std::string_view target) {
  std::string reason;
  const Json root = parse_json(text, &reason);
  if (root.is_discarded()) return fail("the release manifest cannot be read: " + reason);
  if (!root.is_object()) return fail("the release manifest is not a JSON object");
  Release release;
  release.version = text_field(root, "version");
  if (release.version.empty()) return fail("the release manifest has no version");
  release.notes = text_field(root, "notes");
  release.pub_date = text_field(root, "pub_date");
  const auto platforms = root.find("platforms");
  if (platforms == root.end() || !platforms->is_object())
    return fail("the release manifest has no platforms");
  const auto entry = platforms->find(std::string(target));
  if (entry == platforms->end() || !entry->is_object()) {
    return fail("the release manifest has no package for " + std::string(target));
  }
  release.url = text_field(*entry, "url");
  release.signature = text_field(*entry, "signature");
  if (release.url.empty() || release.signature.empty()) {
    return fail("the release manifest's package for " + std::string(target) +
                " lacks its url or signature");
  }
  auto parsed = parse_http_url(release.url);
  if (!parsed || parsed->scheme != "https")
    return fail("the update package must be served over https: " + release.url);
  return release;
}

}  // namespace vz::update
