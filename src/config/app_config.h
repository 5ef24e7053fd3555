// The compiled-in application configuration: package information, the window, the security
// policy, the plugin settings and the media-hosting account (without its secret).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace vz {

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  int width = 0;
  int height = 0;
};

struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  WindowConfig window;
  std::string app_origin;  // e.g. "app://localhost"
  std::vector<CspDirective> csp;
  std::vector<std::string> updater_endpoints;
  std::string updater_pubkey;
  std::vector<std::string> http_allow;
  // The attendance-terminal server's own scope: its requests go there and nowhere else.
  std::vector<std::string> http_terminal;
  std::string media_api_host;
  std::string media_cloud_name;
  std::string media_api_key;
};

// The configuration text compiled into the program.
std::string_view compiled_app_config_text();

// The release version marker compiled into the program, as its bytes stand in the executable
// (the terminating NUL included).
std::string_view compiled_release_version_marker();

Result<AppConfig> parse_app_config(std::string_view text);

// The configuration compiled into the program, parsed once.
const AppConfig& app_config();

// The policy of every page: the configured directives, then `script-src` made of the
// `default-src` sources and the bundle's script hashes (scripts fall back to default-src, so the
// hashes complete it rather than narrow it).
std::string build_csp(const std::vector<CspDirective>& directives,
                      const std::vector<std::string>& script_hashes);

}  // namespace vz
