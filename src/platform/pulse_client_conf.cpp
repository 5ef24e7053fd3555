// PulseAudio's client configuration, read for the one setting the sound probe needs.
#include "platform/pulse_client_conf.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace vz::platform {
namespace {

namespace fs = std::filesystem;

// A client configuration is a few lines; more than this is not read.
constexpr std::size_t kMaxConfBytes = 64 * 1024;

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::string> read_bounded(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(kMaxConfBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

}  // namespace

std::optional<std::string> default_server_setting(std::string_view text) {
  std::optional<std::string> server;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    line = trim(line.substr(0, std::min(line.find_first_of("#;"), line.size())));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;  // blank, a [section] or an .include
    if (trim(line.substr(0, equals)) == "default-server") {
      server = std::string(trim(line.substr(equals + 1)));
    }
  }
  return server;
}

std::vector<fs::path> pulse_client_conf_files(const std::optional<fs::path>& named,
                                              const fs::path& user_file,
                                              const fs::path& system_file) {
  std::error_code ec;
  const fs::path main = named ? *named : fs::exists(user_file, ec) ? user_file : system_file;
  std::vector<fs::path> files{main};
  std::vector<fs::path> extra;
  fs::directory_iterator folder(main.string() + ".d", ec);
  for (; !ec && folder != fs::directory_iterator(); folder.increment(ec)) {
    if (folder->path().extension() == ".conf") extra.push_back(folder->path());
  }
  std::sort(extra.begin(), extra.end());
  files.insert(files.end(), extra.begin(), extra.end());
  return files;
}

std::string configured_pulse_server(const std::vector<fs::path>& files) {
  std::string server;
  for (const auto& file : files) {
    const auto text = read_bounded(file);
    if (!text) continue;
    if (auto setting = default_server_setting(*text)) server = std::move(*setting);
  }
  return server;
}

}  // namespace vz::platform
