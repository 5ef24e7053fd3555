// The updater's core, free of the window: check the endpoints for a newer release, download its
// package with progress, verify it against the configured key, and install it in place of the
// running executable. The transport is a parameter so that tests can serve the releases. No step
// waits on a thread for a peer: the transfers run on the transfer thread, and what is done with
// their answers (reading the manifest, checking the package) on a worker of the runtime.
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

// Starts `request` and gives its answer to the HttpDone once, on any thread; never waits.
using HttpFetch = std::function<void(HttpRequest, HttpDone)>;

// start_http held to https for every URL and redirect. Like any transfer, one that moves no byte
// for the stall time fails; none has a limit on its whole length.
HttpFetch https_fetch();

using CheckDone = std::function<void(Result<std::optional<AvailableUpdate>>)>;

// Gives `done` the newest release offered, when it is newer than the current version; nullopt
// otherwise. The first endpoint that answers decides; a plain-http endpoint fails the check.
// `done` runs once, on a worker of the runtime (on the calling thread when the settings fail).
void check_for_update(const UpdaterSettings& settings, HttpFetch fetch, CheckDone done);

// Download events as the UI receives them: {"event":"Started","data":{"contentLength":N|null}},
// {"event":"Progress","data":{"chunkLength":N}}, {"event":"Finished"}.
using DownloadEventSink = std::function<void(const Json& event)>;

using DownloadDone = std::function<void(Result<std::string>)>;

// Downloads the package and checks its signature before anything is written; gives `done` the
// new executable's bytes when the release version embedded in them is the update's version and
// newer than the current one. `on_event` runs on the transport's thread as the bytes arrive, and
// last on the worker that runs `done` (on the calling thread when the key or signature fails).
void download_update(const AvailableUpdate& update, const UpdaterSettings& settings,
                     HttpFetch fetch, DownloadEventSink on_event, DownloadDone done);

// The reply of a check to the UI.
Json update_to_json(long long rid, const AvailableUpdate& update);

}  // namespace vz::update
