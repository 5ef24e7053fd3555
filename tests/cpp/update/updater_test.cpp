// The updater's check and download against a served set of releases (a stand-in transport).
#include "update/updater.h"

#include <gtest/gtest.h>

#include <map>

#include "common/base64.h"
#include "test_files.h"

namespace vz::update {
namespace {

using namespace testing_support;

// Drives check_for_update and download_update through a FakeServer that answers from a map of
// URLs, so no network is used. A test puts a manifest or package into the map with serve() and
// hands fetch() to check_now or download_now, which wait for the result. Signatures are real, made
// by minisign with keys generated for each test. The tables then compare the offered version, the
// JSON events or a phrase of the error.
const std::string kEndpoint = "https://updates.example.test/version/latest.json";
const std::string kPackageUrl = "https://updates.example.test/veraro-zuzova-0.3.0";
// An executable of release `version`, as its build marks it.
std::string executable_of(const std::string& version) {
  return std::string(
             "\x7f"
             "ELF\x02\x01\x01",
             7) +
         std::string(70'000, 'n') + "VZ-RELEASE-VERSION=" + version + '\0';
}
// With version 0.3.0 the size is 7 + 70'000 + 19 for the marker + 5 + 1 for the NUL, or 70'032
// bytes. The chunk sizes and the cut at 70'007 further down depend on this layout.
const std::string kOfferedExecutable = executable_of("0.3.0");

// Serves fixed responses by URL; bodies are handed to on_data in chunks of `chunk` bytes.
struct FakeServer {
  std::map<std::string, Result<HttpResponse>> responses;
  // The URLs asked for, in order, including those that have no answer.
  std::vector<std::string> fetched;
  std::size_t chunk = 32'768;

  // Answers at once, on the calling thread.
  HttpFetch fetch() {
    // The function holds a pointer to this server, which must outlive it. `done` has already run
    // when the call returns.
    return [this](HttpRequest request, HttpDone done) { done(answer(std::move(request))); };
  }
  Result<HttpResponse> answer(HttpRequest request) {
    fetched.push_back(request.url);
    auto it = responses.find(request.url);
    // A URL that was never served plays the part of an unreachable host.
    if (it == responses.end()) return fail("Could not resolve host");
    // Only a 2xx body is streamed, so a 404 page never reaches on_data as if it were package
    // bytes.
    if (it->second && request.on_data && it->second->status / 100 == 2) {
      const std::string& body = it->second->body;
      // substr shortens the last piece to what is left, and each call also gets the total size. An
      // empty body makes no call at all.
      for (std::size_t at = 0; at < body.size(); at += chunk) {
        request.on_data(std::string_view(body).substr(at, chunk),
                        static_cast<long long>(body.size()));
      }
    }
    return it->second;
  }
  void serve(const std::string& url, long status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    // A later answer for the same URL replaces the earlier one, which lets the table loops serve a
    // new body for each row.
    responses.insert_or_assign(url, r);
  }
};

std::string manifest(const std::string& version, const std::string& url,
                     const std::string& signature, const std::string& target = "linux-x86_64") {
  // The platform key is a parameter, so a test can publish a manifest that has nothing for
  // linux-x86_64.
  Json m = {{"version", version},
            {"notes", "Fixes"},
            {"pub_date", "2026-07-20T00:00:00Z"},
            {"platforms", {{target, {{"url", url}, {"signature", signature}}}}}};
  return m.dump();
}

class Updater : public testing::Test {
 protected:
  void SetUp() override {
    VZ_NEEDS(have_program("minisign"), "minisign");
    dir_ = make_temp_dir();
    ASSERT_TRUE(run("minisign -G -W -p " + quoted(dir_ / "k.pub") + " -s " +
                    quoted(dir_ / "k.key") + " >/dev/null 2>&1"));
    ASSERT_TRUE(run("minisign -G -W -p " + quoted(dir_ / "other.pub") + " -s " +
                    quoted(dir_ / "other.key") + " >/dev/null 2>&1"));
    settings_.endpoints = {kEndpoint};
    settings_.pubkey = base64_encode(read_file(dir_ / "k.pub"));
    settings_.current_version = "0.2.0";
  }
  void TearDown() override {
    // TearDown also runs when SetUp ended early, and dir_ is then still empty.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // Signs the bytes by way of a file and returns the base64 of the whole signature file, the form
  // the manifest carries. `key` is the stem of a key file: "k" matches the configured public key
  // and "other" does not.
  std::string signature_of(const std::string& bytes, const std::string& key = "k") {
    write_file(dir_ / "pkg", bytes);
    // EXPECT is used because ASSERT cannot return from a function that gives back a string.
    EXPECT_TRUE(run("minisign -S -s " + quoted(dir_ / (key + ".key")) + " -m " +
                    quoted(dir_ / "pkg") + " -x " + quoted(dir_ / "pkg.sig") + " >/dev/null 2>&1"));
    return base64_encode(read_file(dir_ / "pkg.sig"));
  }

  std::filesystem::path dir_;
  UpdaterSettings settings_;
  FakeServer server_;
};

TEST_F(Updater, OffersOnlyANewerRelease) {
  struct Case {
    const char* name;
    long status;
    std::string body;
    std::optional<std::string> offered;  // nullopt: no update
  };
  const std::string sig = signature_of(kOfferedExecutable);
  // A pre-release ranks below its release, so 0.2.0-rc.1 is not offered to a running 0.2.0. Status
  // 204 with no body is a successful check without an update, not an error.
  const Case cases[] = {
      {"newer", 200, manifest("0.3.0", kPackageUrl, sig), "0.3.0"},
      {"newer with a v", 200, manifest("v0.2.1", kPackageUrl, sig), "v0.2.1"},
      {"the same", 200, manifest("0.2.0", kPackageUrl, sig), std::nullopt},
      {"older", 200, manifest("0.1.9", kPackageUrl, sig), std::nullopt},
      {"a pre-release of the current", 200, manifest("0.2.0-rc.1", kPackageUrl, sig), std::nullopt},
      {"nothing to offer", 204, "", std::nullopt},
  };
  for (const auto& c : cases) {
    server_.serve(kEndpoint, c.status, c.body);
    auto found = check_now(settings_, server_.fetch());
    ASSERT_TRUE(found) << c.name << ": " << found.error();
    // There are two layers here: `found` says whether the check worked, and the optional inside it
    // says whether there is something to install.
    ASSERT_EQ(found->has_value(), c.offered.has_value()) << c.name;
    if (c.offered) {
      // The version is kept as the manifest wrote it, so v0.2.1 keeps its v.
      EXPECT_EQ((*found)->version, *c.offered);
      EXPECT_EQ((*found)->current_version, "0.2.0");
      EXPECT_EQ((*found)->url, kPackageUrl);
      // Comparing the dumped text fixes the names and also the order of the keys.
      EXPECT_EQ(update_to_json(4, **found).dump(),
                R"({"rid":4,"version":")" + *c.offered +
                    R"(","currentVersion":"0.2.0","date":"2026-07-20T00:00:00Z","body":"Fixes"})");
    }
  }
}

TEST_F(Updater, CheckFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> endpoints;
    long status;
    std::string body;
    const char* error;
  };
  const std::string sig = signature_of(kOfferedExecutable);
  // One plain-http endpoint spoils the list even when an https one stands before it. The deep case
  // puts its member into the manifest's own object by dropping the opening brace with substr(1);
  // that object and 64 arrays make 65 levels. The NUL case gives its length, 3, because the
  // literal would otherwise end at once.
  const Case cases[] = {
      {"a plain-http endpoint",
       {"http://updates.example.test/latest.json"},
       200,
       "",
       "must use https"},
      {"a plain-http endpoint among others",
       {kEndpoint, "http://x.test/l.json"},
       200,
       "",
       "must use https"},
      {"a server error", {kEndpoint}, 500, "oops", "status 500"},
      {"no manifest", {kEndpoint}, 200, "<html>", "cannot be read: [json.exception.parse_error"},
      {"a manifest that is a list", {kEndpoint}, 200, "[]", "is not a JSON object"},
      {"no package for this platform",
       {kEndpoint},
       200,
       manifest("0.3.0", kPackageUrl, sig, "windows-x86_64"),
       "no package for linux-x86_64"},
      {"an http package",
       {kEndpoint},
       200,
       manifest("0.3.0", "http://updates.example.test/p", sig),
       "over https"},
      {"a bad version", {kEndpoint}, 200, manifest("latest", kPackageUrl, sig), "invalid version"},
      // Nothing may follow the manifest, a NUL byte included; nor may it nest past 64 levels.
      {"text after a NUL",
       {kEndpoint},
       200,
       manifest("0.3.0", kPackageUrl, sig) + std::string("\0{}", 3),
       "cannot be read: a NUL byte at offset"},
      {"nested 65 levels",
       {kEndpoint},
       200,
       "{\"deep\":" + std::string(64, '[') + std::string(64, ']') + "," +
           manifest("0.3.0", kPackageUrl, sig).substr(1),
       "cannot be read: nested deeper than 64 levels"},
      {"unreachable",
       {"https://nowhere.test/latest.json"},
       200,
       "",
       "unable to reach the update endpoint"},
  };
  for (const auto& c : cases) {
    settings_.endpoints = c.endpoints;
    // The answer is always stored under kEndpoint, so the nowhere.test row finds nothing and fails
    // as unreachable.
    server_.serve(kEndpoint, c.status, c.body);
    auto found = check_now(settings_, server_.fetch());
    ASSERT_FALSE(found) << c.name;
    EXPECT_NE(found.error().find(c.error), std::string::npos) << c.name << ": " << found.error();
  }
}

TEST_F(Updater, TriesTheNextEndpointWhenOneIsUnreachable) {
  settings_.endpoints = {"https://down.test/latest.json", kEndpoint};
  server_.serve(kEndpoint, 200, manifest("0.3.0", kPackageUrl, signature_of(kOfferedExecutable)));
  auto found = check_now(settings_, server_.fetch());
  ASSERT_TRUE(found && found->has_value());
  // Failed requests are recorded too, so 2 means that each endpoint was asked once.
  EXPECT_EQ(server_.fetched.size(), 2u);
}

TEST_F(Updater, DownloadReportsEachChunkAndVerifiesBeforeGivingTheExecutable) {
  AvailableUpdate update{"0.3.0", "0.2.0", "", "", kPackageUrl, signature_of(kOfferedExecutable)};
  server_.serve(kPackageUrl, 200, kOfferedExecutable);
  std::vector<Json> events;
  auto executable =
      download_now(update, settings_, server_.fetch(), [&](const Json& e) { events.push_back(e); });
  ASSERT_TRUE(executable) << executable.error();
  EXPECT_EQ(*executable, kOfferedExecutable);
  std::vector<std::string> seen;
  for (const auto& e : events) seen.push_back(e.dump());
  const std::string length = std::to_string(kOfferedExecutable.size());
  // The 70'032 bytes arrive as 32'768, 32'768 and 4'496. The exact list also fixes the order:
  // Started comes first, there is one Progress per chunk, and Finished comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"({"event":"Started","data":{"contentLength":)" + length + "}}",
                      R"({"event":"Progress","data":{"chunkLength":32768}})",
                      R"({"event":"Progress","data":{"chunkLength":32768}})",
                      R"({"event":"Progress","data":{"chunkLength":)" +
                          std::to_string(kOfferedExecutable.size() - 65536) + "}}",
                      R"({"event":"Finished"})",
                  }));
}

TEST_F(Updater, DownloadRefusals) {
  struct Case {
    const char* name;
    std::string served;
    std::string signature;
    // An empty value keeps the configured key, and "-" clears it.
    std::string pubkey;
    const char* error;
  };
  const std::string good_sig = signature_of(kOfferedExecutable);
  // The script, the older release and the unmarked executable all carry valid signatures, so they
  // must be refused for their content. Cutting at 70'007 keeps the ELF start and the filler and
  // drops exactly the marker, its version and the NUL.
  const Case cases[] = {
      {"signed with another key", kOfferedExecutable, signature_of(kOfferedExecutable, "other"), "",
       "another key"},
      {"a tampered package", kOfferedExecutable + "x", good_sig, "", "does not verify"},
      {"no key configured", kOfferedExecutable, good_sig, "-", "not a minisign public key"},
      {"a signed script", "#!/bin/sh\n", signature_of("#!/bin/sh\n"), "", "neither an executable"},
      {"an older signed release offered as this one", executable_of("0.1.0"),
       signature_of(executable_of("0.1.0")), "",
       "the update package is release 0.1.0, not the offered 0.3.0"},
      {"a signed executable without its release version", kOfferedExecutable.substr(0, 70'007),
       signature_of(kOfferedExecutable.substr(0, 70'007)), "", "carries no release version"},
  };
  for (const auto& c : cases) {
    // Working on a copy keeps a cleared key from reaching the next row.
    UpdaterSettings settings = settings_;
    if (c.pubkey == "-") settings.pubkey.clear();
    server_.serve(kPackageUrl, 200, c.served);
    AvailableUpdate update{"0.3.0", "0.2.0", "", "", kPackageUrl, c.signature};
    auto executable = download_now(update, settings, server_.fetch(), [](const Json&) {});
    ASSERT_FALSE(executable) << c.name;
    EXPECT_NE(executable.error().find(c.error), std::string::npos)
        << c.name << ": " << executable.error();
  }
  // The signature is a good one, so the status is what this download fails on.
  server_.serve(kPackageUrl, 404, "gone");
  AvailableUpdate update{"0.3.0", "0.2.0", "", "", kPackageUrl, good_sig};
  auto missing = download_now(update, settings_, server_.fetch(), [](const Json&) {});
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("status 404"), std::string::npos);
}

}  // namespace
}  // namespace vz::update
