// Parsing of the compiled-in configuration and the completed content-security policy.
#include "config/app_config.h"

#include "common/json.h"

namespace vz {
namespace {

// Turns the configuration JSON into an AppConfig, and a list of policy directives into the text of
// one content-security policy. The package names, the single window and the application origin are
// required, and parsing stops with a message when one is missing; the update, HTTP and media
// settings may be absent and then stay empty. app_config parses the built-in text on its first
// call and hands out that same object afterwards. build_csp takes its directives as arguments and
// works on a copy, so the shared configuration is not changed by it.
Result<std::string> text_at(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return fail(std::string("missing text ") + key);
  return it->get<std::string>();
}

// Lenient where text_at is strict: an absent key or a value that is no array gives an empty list,
// and items that are not strings are dropped.
std::vector<std::string> texts_at(const Json& object, const char* key) {
  std::vector<std::string> out;
  auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const Json& item : *it) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace

Result<AppConfig> parse_app_config(std::string_view text) {
  // The `false` turns off exceptions for syntax errors: broken text comes back as a discarded
  // value, which the next line tests.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("configuration is not a JSON object");
  AppConfig config;
  auto product = text_at(root, "productName");
  auto version = text_at(root, "version");
  auto identifier = text_at(root, "identifier");
  if (!product || !version || !identifier) return fail("configuration lacks package information");
  config.product_name = *product;
  config.version = *version;
  config.identifier = *identifier;
  config.description = text_at(root, "description").ok() ? *text_at(root, "description") : "";

  // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
  // of the function. `window` below points into the copy held by `windows`.
  const Json& app = root.value("app", Json::object());
  const Json& windows = app.value("windows", Json::array());
  if (!windows.is_array() || windows.size() != 1 || !windows[0].is_object()) {
    return fail("configuration must describe exactly one window");
  }
  const Json& window = windows[0];
  config.window.label = window.value("label", "");
  config.window.url = window.value("url", "");
  config.window.title = window.value("title", "");
  config.window.width = window.value("width", 0);
  config.window.height = window.value("height", 0);
  if (config.window.label.empty() || config.window.width <= 0 || config.window.height <= 0) {
    return fail("configuration's window is incomplete");
  }

  const Json& security = app.value("security", Json::object());
  config.app_origin = security.value("appOrigin", "");
  if (config.app_origin.empty()) return fail("configuration lacks the application origin");
  // Each entry is a pair of name and sources, such as ["img-src", ["'self'", "data:"]]. The pairs
  // are kept in the order written, which becomes the order of the policy.
  for (const Json& directive : security.value("csp", Json::array())) {
    if (!directive.is_array() || directive.size() != 2 || !directive[0].is_string()) {
      return fail("configuration's security policy is malformed");
    }
    CspDirective d{directive[0].get<std::string>(), {}};
    for (const Json& source : directive[1]) {
      if (source.is_string()) d.sources.push_back(source.get<std::string>());
    }
    config.csp.push_back(std::move(d));
  }

  const Json& plugins = root.value("plugins", Json::object());
  const Json& updater = plugins.value("updater", Json::object());
  config.updater_endpoints = texts_at(updater, "endpoints");
  config.updater_pubkey = updater.value("pubkey", "");
  const Json& http = plugins.value("http", Json::object());
  config.http_allow = texts_at(http, "allow");
  config.http_terminal = texts_at(http, "terminal");

  const Json& media = root.value("media", Json::object());
  config.media_api_host = media.value("apiHost", "");
  config.media_cloud_name = media.value("cloudName", "");
  config.media_api_key = media.value("apiKey", "");
  return config;
}

const AppConfig& app_config() {
  static const AppConfig config = [] {
    auto parsed = parse_app_config(compiled_app_config_text());
    // A failed parse gives a default AppConfig, with empty texts and lists and a window of size 0,
    // and its message is not passed on.
    return parsed.ok() ? std::move(parsed).value() : AppConfig{};
  }();
  return config;
}

std::string build_csp(const std::vector<CspDirective>& directives,
                      const std::vector<std::string>& script_hashes) {
  std::vector<CspDirective> all = directives;
  bool has_script_src = false;
  // Points into `all`, so it may be used only until something is added to that vector; the branch
  // below copies the sources before its push_back.
  const CspDirective* default_src = nullptr;
  for (const CspDirective& d : all) {
    if (d.name == "script-src") has_script_src = true;
    if (d.name == "default-src") default_src = &d;
  }
  if (!script_hashes.empty()) {
    if (has_script_src) {
      for (CspDirective& d : all) {
        if (d.name == "script-src")
          d.sources.insert(d.sources.end(), script_hashes.begin(), script_hashes.end());
      }
    } else {
      // Browsers ignore default-src for scripts once script-src exists, so the new directive
      // starts from the default sources. With default-src 'self' data: and one hash H, the result
      // is "default-src 'self' data:; script-src 'self' data: H".
      CspDirective script{"script-src",
                          default_src ? default_src->sources : std::vector<std::string>{"'self'"}};
      script.sources.insert(script.sources.end(), script_hashes.begin(), script_hashes.end());
      all.push_back(std::move(script));
    }
  }
  std::string out;
  for (const CspDirective& d : all) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const std::string& source : d.sources) {
      // Skips the source, not the directive: one without sources is still written as its bare
      // name.
      if (source.empty()) continue;
      out += ' ';
      out += source;
    }
  }
  return out;
}

}  // namespace vz
