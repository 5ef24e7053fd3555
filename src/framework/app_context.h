// The application context: everything the window needs, built once before the event loop runs.
#pragma once

#include <string>

#include "assets/asset_table.h"
#include "config/app_config.h"
#include "net/allow_list.h"

namespace vz::framework {

struct AppContext {
  AppConfig config;
  std::string csp;  // completed with the bundle's script hashes
  AllowList http_allow;
  AllowList http_terminal;
  const EmbeddedAssetTable* assets = nullptr;
};

Result<AppContext> build_context(std::string_view config_text, const EmbeddedAssetTable& assets);

}  // namespace vz::framework
