// The updater end to end against a local HTTPS endpoint (a test certificate authority, packages
// signed by minisign): a good release is installed and runs; every bad one leaves the installed
// executable as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "common/base64.h"
#include "test_files.h"
#include "update/package.h"
#include "update/updater.h"

// Runs check, download and install over real HTTPS against a node process that serves files from a
// temporary folder. SetUp makes the certificates and signing keys first, then starts the server,
// and only then builds the settings, which need its port. A test calls publish() to write a signed
// package and its manifest, and update_once() turns the whole run into one string. The tests then
// compare the installed file's bytes with the old or new executable. The environment declared here
// is passed to the node process.
extern char** environ;

namespace vz::update {
namespace {

using namespace testing_support;

// The update server, run with node for the length of one test.
class UpdateServer {
 public:
  // Returns true only after the server has printed its port, so url() is usable from then on.
  // After a false return the process may still exist, and the destructor ends it.
  bool start(const std::filesystem::path& dir) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, through which the port arrives.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const std::string script = std::string(VZ_TEST_SOURCE_DIR) + "/tests/fakes/update-server.mjs";
    const std::string root = (dir / "www").string(), key = (dir / "server.key").string(),
                      cert = (dir / "server.pem").string();
    const char* argv[] = {"node",      script.c_str(), "--root",     root.c_str(), "--key",
                          key.c_str(), "--cert",       cert.c_str(), nullptr};
    const int spawned =
        posix_spawnp(&pid_, "node", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read() reports the end of the stream if node exits without
    // printing. Otherwise the loop would sit out its timeout.
    close(pipe_fds[1]);
    if (spawned != 0) {
      close(pipe_fds[0]);
      // The destructor signals only a positive pid, and a failed spawn may leave any value here.
      pid_ = 0;
      return false;
    }
    std::string line;
    pollfd p{pipe_fds[0], POLLIN, 0};
    // The line may arrive in pieces, so they are joined until a newline is seen. The 10 seconds
    // limit each wait, not the whole loop; a timeout, an error or the end of the stream also ends
    // it.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10'000) > 0) {
      char buffer[64];
      const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipe_fds[0]);
    if (line.rfind("PORT ", 0) != 0) return false;
    // For "PORT 41873\n" the text from index 5 is "41873\n", and stoi stops at the newline.
    port_ = std::stoi(line.substr(5));
    return true;
  }
  ~UpdateServer() {
    // The guard matters because kill() with pid 0 would signal the test's own process group.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waiting collects the ended child, so no zombie process stays behind.
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string url(const std::string& path) const {
    // The host must be a name in the server certificate, which SetUp issues for localhost and
    // 127.0.0.1.
    return "https://localhost:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

class UpdateOverHttps : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"node", "openssl", "minisign"}) {
      VZ_NEEDS(have_program(tool), tool);
    }
    dir_ = make_temp_dir();
    std::filesystem::create_directories(dir_ / "www");
    const std::string d = quoted(dir_);
    // The commands are joined with &&, so the first failure stops the chain and fails SetUp.
    // ca.pem signs server.pem, whose subjectAltName carries the host name that clients compare. Of
    // the two minisign pairs, k is the one the settings name, and other signs packages that must
    // be refused.
    ASSERT_TRUE(run(
        "cd " + d +
        " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "
        "ca.key"
        " -out ca.pem -days 2 -subj /CN=vz-test-ca 2>/dev/null"
        " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key"
        " -out server.csr -subj /CN=localhost 2>/dev/null"
        " && printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > ext"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out "
        "server.pem"
        " -days 2 -extfile ext 2>/dev/null"
        " && minisign -G -W -p k.pub -s k.key >/dev/null 2>&1"
        " && minisign -G -W -p other.pub -s other.key >/dev/null 2>&1"));
    // The server is started with server.key and server.pem, so they have to exist by now.
    ASSERT_TRUE(server_.start(dir_));
    // The installed program and the new release: two different executables.
    installed_ = dir_ / "bin" / "veraro-zuzova";
    std::filesystem::create_directories(installed_.parent_path());
    std::filesystem::copy_file("/bin/true", installed_);
    old_bytes_ = read_file(installed_);
    // Marked with its release version, as a release build marks its executable.
    new_bytes_ = read_file("/bin/echo") + "VZ-RELEASE-VERSION=0.3.0" + '\0';
    settings_.endpoints = {server_.url("/version/latest.json")};
    settings_.pubkey = base64_encode(read_file(dir_ / "k.pub"));
    settings_.current_version = "0.2.0";
    // The test authority is unknown to the system, so the server's certificate verifies only
    // through this file.
    settings_.ca_file = (dir_ / "ca.pem").string();
  }
  void TearDown() override {
    // dir_ is still empty if SetUp ended before making the folder. The server outlives the folder,
    // as it stops only when the fixture is destroyed after TearDown.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Publishes `bytes` as the package of `version`, signed with `key`; `served` replaces the bytes
  // actually served when given.
  void publish(const std::string& version, const std::string& key,
               const std::optional<std::string>& served = {},
               const std::string& package_path = "/packages/veraro-zuzova") {
    // The signature covers new_bytes_ even when `served` is given, and that difference is what
    // makes a tampered package. A failed ASSERT in here leaves only publish(), not the calling
    // test.
    write_file(dir_ / "pkg", new_bytes_);
    ASSERT_TRUE(run("minisign -S -s " + quoted(dir_ / (key + ".key")) + " -m " +
                    quoted(dir_ / "pkg") + " -x " + quoted(dir_ / "pkg.minisig") +
                    " >/dev/null 2>&1"));
    std::filesystem::create_directories(dir_ / "www" / "packages");
    // The file stays at this path whatever `package_path` says, since that argument changes only
    // the manifest's URL.
    write_file(dir_ / "www" / "packages" / "veraro-zuzova", served.value_or(new_bytes_));
    Json manifest = {{"version", version},
                     {"notes", "test release"},
                     {"pub_date", "2026-07-20T00:00:00Z"},
                     {"platforms",
                      {{"linux-x86_64",
                        {{"url", server_.url(package_path)},
                         {"signature", base64_encode(read_file(dir_ / "pkg.minisig"))}}}}}};
    std::filesystem::create_directories(dir_ / "www" / "version");
    write_file(dir_ / "www" / "version" / "latest.json", manifest.dump());
  }

  // The whole road: check, download with verification, install. The error text, or "" when
  // installed, or "no update".
  std::string update_once() {
    const HttpFetch fetch = https_fetch();
    auto found = check_now(settings_, fetch);
    if (!found) return found.error();
    if (!*found) return "no update";
    auto executable = download_now(**found, settings_, fetch, [](const Json&) {});
    if (!executable) return executable.error();
    auto installed = install_executable(*executable, installed_);
    return installed ? "" : installed.error();
  }

  std::string run_installed() {
    const std::string out = (dir_ / "out").string();
    // The exit status is not used. If the program cannot run, the output file is empty and the
    // caller's comparison fails.
    run(quoted(installed_) + " running-0.3.0 > '" + out + "'");
    return read_file(out);
  }

  std::filesystem::path dir_;
  std::filesystem::path installed_;
  std::string old_bytes_;
  std::string new_bytes_;
  UpdaterSettings settings_;
  UpdateServer server_;
};

TEST_F(UpdateOverHttps, AGoodReleaseIsInstalledAndRuns) {
  publish("0.3.0", "k");
  ASSERT_EQ(update_once(), "");
  EXPECT_EQ(read_file(installed_), new_bytes_);
  // The old program, /bin/true, prints nothing, so this output comes from the new one. It also
  // shows that the installed file is executable and that the marker appended to /bin/echo does not
  // stop it from running.
  EXPECT_EQ(run_installed(), "running-0.3.0\n");
}

TEST_F(UpdateOverHttps, BadReleasesLeaveTheExecutableUnchanged) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* error;
  };
  // The lambdas run inside the loop, after the reset, and not while the table is built. In the
  // 9.9.9 case the signature is valid and the manifest looks newer, so only the version inside the
  // package gives it away. In the two "no update" cases the run ends at the check, before any
  // download.
  const Case cases[] = {
      {"signed with another key", [&] { publish("0.3.0", "other"); }, "another key"},
      {"a tampered package", [&] { publish("0.3.0", "k", new_bytes_ + std::string(16, '\0')); },
       "does not verify"},
      {"an older version", [&] { publish("0.1.0", "k"); }, "no update"},
      {"the same version", [&] { publish("0.2.0", "k"); }, "no update"},
      {"an older signed release offered as a newer one",
       [&] {
         new_bytes_ = read_file("/bin/echo") + "VZ-RELEASE-VERSION=0.1.0" + '\0';
         publish("9.9.9", "k");
       },
       "the update package is release 0.1.0, not the offered 9.9.9"},
      {"an http endpoint",
       [&] {
         publish("0.3.0", "k");
         settings_.endpoints = {"http://localhost:1/version/latest.json"};
       },
       "must use https"},
      {"a package redirected to http",
       [&] { publish("0.3.0", "k", std::nullopt, "/redirect-to-http/packages/veraro-zuzova"); },
       "only https"},
      {"a server the system does not trust",
       [&] {
         publish("0.3.0", "k");
         settings_.ca_file.clear();
       },
       "unable to reach the update endpoint"},
  };
  const UpdaterSettings original = settings_;
  const std::string release = new_bytes_;
  for (const auto& c : cases) {
    // Some cases change the settings or new_bytes_. Without this reset, the plain-http endpoint or
    // the bytes marked 0.1.0 would leak into the cases after them.
    settings_ = original;
    new_bytes_ = release;
    c.arrange();
    const std::string outcome = update_once();
    // A wrongly accepted release gives "", which contains none of the expected texts, so it fails
    // here too.
    EXPECT_NE(outcome.find(c.error), std::string::npos) << c.name << ": " << outcome;
    EXPECT_EQ(read_file(installed_), old_bytes_) << c.name;
  }
}

}  // namespace
}  // namespace vz::update
