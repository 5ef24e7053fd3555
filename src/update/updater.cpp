// The updater's check, download and installation steps.
#include "update/updater.h"

#include "net/allow_list.h"
#include "update/manifest.h"
#include "update/minisign.h"
#include "update/package.h"
#include "update/release_version.h"
#include "update/version.h"

namespace vz::update {

HttpFetch https_fetch() {
  return [](HttpRequest request) {
    request.https_only = true;
    return perform_http(std::move(request), nullptr);
  };
}

Result<std::optional<AvailableUpdate>> check_for_update(const UpdaterSettings& settings,
                                                        const HttpFetch& fetch) {
  auto current = parse_version(settings.current_version);
  if (!current) return fail("the current version is not valid: " + current.error());
  if (settings.endpoints.empty()) return fail("no update endpoint is configured");
  std::string last_error;
  for (const std::string& endpoint : settings.endpoints) {
    auto url = parse_http_url(endpoint);
    if (!url || url->scheme != "https")
      return fail("the update endpoint must use https: " + endpoint);
  }
  for (const std::string& endpoint : settings.endpoints) {
    HttpRequest request;
    request.url = endpoint;
    request.headers = {{"Accept", "application/json"}};
    request.ca_file = settings.ca_file;
    auto response = fetch(std::move(request));
    if (!response) {
      last_error = "unable to reach the update endpoint: " + response.error();
      continue;
    }
    if (response->status == 204) return std::optional<AvailableUpdate>();
    if (response->status < 200 || response->status >= 300) {
      last_error = "the update endpoint answered with status " + std::to_string(response->status);
      continue;
    }
    auto release = parse_release_manifest(response->body, settings.target);
    if (!release) return std::move(release).take_error();
    auto offered = parse_version(release->version);
    if (!offered) return fail("the release manifest's " + offered.error());
    if (compare_versions(*offered, *current) <= 0) return std::optional<AvailableUpdate>();
    AvailableUpdate update;
    update.version = release->version;
    update.current_version = settings.current_version;
    update.date = release->pub_date;
    update.body = release->notes;
    update.url = release->url;
    update.signature = release->signature;
    return std::optional<AvailableUpdate>(std::move(update));
  }
  return fail(last_error);
}

Result<std::string> download_update(const AvailableUpdate& update, const UpdaterSettings& settings,
                                    const HttpFetch& fetch, const DownloadEventSink& on_event) {
  // The key and signature are read first: a package that could never verify is not fetched.
  auto key = parse_minisign_public_key(settings.pubkey);
  if (!key) return std::move(key).take_error();
  auto signature = parse_minisign_signature(update.signature);
  if (!signature) return std::move(signature).take_error();

  bool started = false;
  auto start = [&](long long length) {
    if (started) return;
    started = true;
    on_event(Json{{"event", "Started"},
                  {"data", {{"contentLength", length >= 0 ? Json(length) : Json(nullptr)}}}});
  };
  HttpRequest request;
  request.url = update.url;
  request.headers = {{"Accept", "application/octet-stream"}};
  request.ca_file = settings.ca_file;
  // The package is the whole executable, assets included (about 40 MB today).
  request.max_body_bytes = kMaxPackageBytes;
  request.on_data = [&](std::string_view chunk, long long length) {
    start(length);
    on_event(Json{{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
  };
  auto response = fetch(std::move(request));
  if (!response) return fail("unable to download the update: " + response.error());
  if (response->status < 200 || response->status >= 300) {
    return fail("the update download answered with status " + std::to_string(response->status));
  }
  start(static_cast<long long>(response->body.size()));
  on_event(Json{{"event", "Finished"}});

  if (auto verified = verify_minisign(response->body, *signature, *key); !verified) {
    return std::move(verified).take_error();
  }
  auto executable = extract_executable(response->body, settings.executable_name);
  if (!executable) return executable;
  // The manifest is not signed: the version to install is read from the signed bytes, so an older
  // signed release offered under a newer version is refused.
  if (auto bound = check_package_version(*executable, update.version, settings.current_version);
      !bound) {
    return std::move(bound).take_error();
  }
  return executable;
}

Json update_to_json(long long rid, const AvailableUpdate& update) {
  Json out = Json::object();
  out["rid"] = rid;
  out["version"] = update.version;
  out["currentVersion"] = update.current_version;
  out["date"] = update.date.empty() ? Json(nullptr) : Json(update.date);
  out["body"] = update.body.empty() ? Json(nullptr) : Json(update.body);
  return out;
}

}  // namespace vz::update
