// The updater's check, download and installation steps.
#include "update/updater.h"

#include <memory>
#include <variant>

#include "common/runtime.h"
#include "net/allow_list.h"
#include "update/manifest.h"
#include "update/minisign.h"
#include "update/package.h"
#include "update/release_version.h"
#include "update/version.h"

namespace vz::update {

HttpFetch https_fetch() {
  return [](HttpRequest request, HttpDone done) {
    request.https_only = true;
    start_http(std::move(request), nullptr, std::move(done));
  };
}

namespace {

// One check, from endpoint to endpoint.
struct Check {
  UpdaterSettings settings;
  Version current;
  HttpFetch fetch;
  CheckDone done;
};

using CheckResult = Result<std::optional<AvailableUpdate>>;

// What the answer of the endpoint means: the check's result, or the error that sends the check
// on to the next endpoint.
std::variant<CheckResult, std::string> read_answer(const Check& check,
                                                   Result<HttpResponse> response) {
  if (!response) return "unable to reach the update endpoint: " + response.error();
  if (response->status == 204) return CheckResult(std::optional<AvailableUpdate>());
  if (response->status < 200 || response->status >= 300) {
    return "the update endpoint answered with status " + std::to_string(response->status);
  }
  auto release = parse_release_manifest(response->body, check.settings.target);
  if (!release) return CheckResult(std::move(release).take_error());
  auto offered = parse_version(release->version);
  if (!offered) return CheckResult(fail("the release manifest's " + offered.error()));
  if (compare_versions(*offered, check.current) <= 0) {
    return CheckResult(std::optional<AvailableUpdate>());
  }
  AvailableUpdate update;
  update.version = release->version;
  update.current_version = check.settings.current_version;
  update.date = release->pub_date;
  update.body = release->notes;
  update.url = release->url;
  update.signature = release->signature;
  return CheckResult(std::optional<AvailableUpdate>(std::move(update)));
}

void ask_endpoint(std::shared_ptr<Check> check, std::size_t index, std::string last_error) {
  if (index == check->settings.endpoints.size()) return check->done(fail(last_error));
  HttpRequest request;
  request.url = check->settings.endpoints[index];
  request.headers = {{"Accept", "application/json"}};
  request.ca_file = check->settings.ca_file;
  check->fetch(std::move(request), [check, index](Result<HttpResponse> response) {
    // The manifest is read on a worker: the transport's thread must not wait on a parse.
    auto answer = std::make_shared<Result<HttpResponse>>(std::move(response));
    runtime::spawn([check, index, answer]() mutable {
      auto read = read_answer(*check, std::move(*answer));
      answer.reset();
      if (auto* error = std::get_if<std::string>(&read)) {
        return ask_endpoint(check, index + 1, std::move(*error));
      }
      check->done(std::move(std::get<CheckResult>(read)));
    });
  });
}

}  // namespace

void check_for_update(const UpdaterSettings& settings, HttpFetch fetch, CheckDone done) {
  auto current = parse_version(settings.current_version);
  if (!current) return done(fail("the current version is not valid: " + current.error()));
  if (settings.endpoints.empty()) return done(fail("no update endpoint is configured"));
  for (const std::string& endpoint : settings.endpoints) {
    auto url = parse_http_url(endpoint);
    if (!url || url->scheme != "https")
      return done(fail("the update endpoint must use https: " + endpoint));
  }
  auto check = std::make_shared<Check>(
      Check{settings, std::move(*current), std::move(fetch), std::move(done)});
  ask_endpoint(std::move(check), 0, std::string());
}

namespace {

// The download's events, from the transport's thread and then from the worker that checks the
// package; never both at once.
struct DownloadEvents {
  DownloadEventSink sink;
  bool started = false;
  void start(long long length) {
    if (started) return;
    started = true;
    sink(Json{{"event", "Started"},
              {"data", {{"contentLength", length >= 0 ? Json(length) : Json(nullptr)}}}});
  }
};

Result<std::string> check_package(const AvailableUpdate& update, const UpdaterSettings& settings,
                                  const MinisignPublicKey& key, const MinisignSignature& signature,
                                  DownloadEvents& events, Result<HttpResponse> response) {
  if (!response) return fail("unable to download the update: " + response.error());
  if (response->status < 200 || response->status >= 300) {
    return fail("the update download answered with status " + std::to_string(response->status));
  }
  events.start(static_cast<long long>(response->body.size()));
  events.sink(Json{{"event", "Finished"}});

  if (auto verified = verify_minisign(response->body, signature, key); !verified) {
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

}  // namespace

void download_update(const AvailableUpdate& update, const UpdaterSettings& settings,
                     HttpFetch fetch, DownloadEventSink on_event, DownloadDone done) {
  // The key and signature are read first: a package that could never verify is not fetched.
  auto key = parse_minisign_public_key(settings.pubkey);
  if (!key) return done(std::move(key).take_error());
  auto signature = parse_minisign_signature(update.signature);
  if (!signature) return done(std::move(signature).take_error());

  auto events = std::make_shared<DownloadEvents>(DownloadEvents{std::move(on_event), false});
  HttpRequest request;
  request.url = update.url;
  request.headers = {{"Accept", "application/octet-stream"}};
  request.ca_file = settings.ca_file;
  // The package is the whole executable, assets included (about 40 MB today).
  request.max_body_bytes = kMaxPackageBytes;
  request.on_data = [events](std::string_view chunk, long long length) {
    events->start(length);
    events->sink(Json{{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
  };
  fetch(std::move(request),
        [update, settings, key = std::move(*key), signature = std::move(*signature), events,
         done = std::move(done)](Result<HttpResponse> response) {
          // Checked on a worker: verifying a package of many megabytes would hold every transfer.
          auto answer = std::make_shared<Result<HttpResponse>>(std::move(response));
          runtime::spawn([update, settings, key, signature, events, done, answer]() mutable {
            auto executable =
                check_package(update, settings, key, signature, *events, std::move(*answer));
            answer.reset();
            runtime::trim_memory_soon();
            done(std::move(executable));
          });
        });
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
