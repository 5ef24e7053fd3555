/*
 * Turns the configuration text and the embedded assets into one AppContext, stopping with an error
 * at the first check that fails.
 */
#include "framework/app_context.h"

namespace vz::framework {

Result<AppContext> build_context(std::string_view config_text, const EmbeddedAssetTable& assets) {
  auto config = parse_app_config(config_text);
  if (!config) return fail("invalid configuration: " + config.error());
  AppContext context;
  context.config = std::move(config).value();
  context.csp = build_csp(context.config.csp, assets.script_hashes);
  context.http_allow = AllowList(context.config.http_allow);
  context.http_terminal = AllowList(context.config.http_terminal);
  // Only the address is kept, so the table must outlive the context.
  context.assets = &assets;
  const std::string page = "/" + context.config.window.url;
  if (find_asset(assets, page) == nullptr)
    return fail("the window's page " + page + " is not embedded");
  return context;
}

}  // namespace vz::framework
