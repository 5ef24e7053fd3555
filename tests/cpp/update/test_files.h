// Temporary folders and small file and process helpers for the updater's tests.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include "test_tools.h"
#include "update/updater.h"

namespace vz::update::testing_support {

using vz::test_tools::have_program;

// The check's result, waited for.
inline Result<std::optional<AvailableUpdate>> check_now(const UpdaterSettings& settings,
                                                        HttpFetch fetch) {
  auto answer = std::make_shared<std::promise<Result<std::optional<AvailableUpdate>>>>();
  auto result = answer->get_future();
  check_for_update(settings, std::move(fetch),
                   [answer](Result<std::optional<AvailableUpdate>> found) {
                     answer->set_value(std::move(found));
                   });
  return result.get();
}

// The download's result, waited for.
inline Result<std::string> download_now(const AvailableUpdate& update,
                                        const UpdaterSettings& settings, HttpFetch fetch,
                                        DownloadEventSink on_event) {
  auto answer = std::make_shared<std::promise<Result<std::string>>>();
  auto result = answer->get_future();
  download_update(
      update, settings, std::move(fetch), std::move(on_event),
      [answer](Result<std::string> executable) { answer->set_value(std::move(executable)); });
  return result.get();
}

inline std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vz-update-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs a shell command; true when it exits with status 0.
inline bool run(const std::string& command) {
  const int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// A minisign key pair made for the test, without a password.
struct TestKey {
  std::filesystem::path public_file;
  std::filesystem::path secret_file;
  std::string pubkey_setting;  // the base64 of the public key file, as the updater is configured
};

}  // namespace vz::update::testing_support
