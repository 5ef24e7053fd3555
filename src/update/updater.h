// The updater's core, free of the window: check the endpoints for a newer release, download its
// package with progress, verify it against the configured key, and install it in place of the
// running executable. The transport is a parameter so that tests can serve the releases.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/result.h"
#include "net/http_client.h"

namespace vz::update {

// The largest update package downloaded.
inline constexpr std::size_t kMaxPackageBytes = 512u * 1024 * 1024;

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // https only
  std::string pubkey;                  // minisign public key (base64 of the key file)
  std::string current_version;
  std::string target = "linux-x86_64";
  std::string executable_name = "veraro-zuzova";  // its name inside an archive package
  std::string ca_file;  // an extra certificate authority to trust; empty: the system's only
};

struct AvailableUpdate {
  std::string version;
  std::string current_version;
  std::string date;
  std::string body;
  std::string url;
  std::string signature;
};

using HttpFetch = std::function<Result<HttpResponse>(HttpRequest)>;

// perform_http held to https for every URL and redirect.
HttpFetch https_fetch();

// The newest release offered, when it is newer than the current version; nullopt otherwise.
// The first endpoint that answers decides; a plain-http endpoint fails the check.
Result<std::optional<AvailableUpdate>> check_for_update(const UpdaterSettings& settings,
                                                        const HttpFetch& fetch);

// Download events as the UI receives them: {"event":"Started","data":{"contentLength":N|null}},
// {"event":"Progress","data":{"chunkLength":N}}, {"event":"Finished"}.
using DownloadEventSink = std::function<void(const Json& event)>;

// Downloads the package and checks its signature before anything is written; gives the new
// executable's bytes when the release version embedded in them is the update's version and newer
// than the current one.
Result<std::string> download_update(const AvailableUpdate& update, const UpdaterSettings& settings,
                                    const HttpFetch& fetch, const DownloadEventSink& on_event);

// The reply of a check to the UI.
Json update_to_json(long long rid, const AvailableUpdate& update);

}  // namespace vz::update
