// The compiled-in configuration and the policy built from it.
#include "config/app_config.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

// The compiled-in text is parsed and its fields compared, then policies are built from lists of
// directives and script hashes, and last come texts the parser must refuse. parse_app_config
// answers with a result, so ok() is asserted before any field is read.
TEST(AppConfig, CompiledConfigurationDescribesTheOneWindow) {
  auto config = parse_app_config(compiled_app_config_text());
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->product_name, "Veraro Zuzova");
  EXPECT_EQ(config->version, "0.2.0");
  EXPECT_EQ(config->identifier, "com.rorivovare.verarozuzova");
  EXPECT_EQ(config->description, "Veraro Zuzova Employee Monitor \u2013 Desktop Agent");
  EXPECT_EQ(config->window.label, "main");
  EXPECT_EQ(config->window.url, "index.html");
  EXPECT_EQ(config->window.title, "Veraro Zuzova");
  EXPECT_EQ(config->window.width, 1400);
  EXPECT_EQ(config->window.height, 900);
  EXPECT_EQ(config->app_origin, "app://localhost");
}

TEST(AppConfig, PolicyOfTheDevelopmentBuild) {
  const AppConfig& config = app_config();
  // The expected script-src repeats the sources of default-src before the hash. A browser stops
  // falling back to default-src once script-src is present, so a hash alone would shut out the
  // app's own script files.
  EXPECT_EQ(build_csp(config.csp, {"'sha256-abc='"}),
            "default-src 'self' app://localhost; "
            "connect-src 'self' http://127.0.0.1:81 http://localhost:81 http://localhost:8000 "
            "ws://localhost:8000 app://localhost; "
            "img-src 'self' data: blob: https://localhost:8443 http://localhost:8000; "
            "media-src 'self' blob:; "
            "script-src 'self' app://localhost 'sha256-abc='");
}

TEST(AppConfig, ScriptHashesExtendAnExplicitScriptSource) {
  std::vector<CspDirective> directives{{"default-src", {"'self'"}},
                                       {"script-src", {"'self'", "https://cdn.test"}}};
  EXPECT_EQ(build_csp(directives, {"'sha256-x'"}),
            "default-src 'self'; script-src 'self' https://cdn.test 'sha256-x'");
  // Without hashes the directives come out as given, with nothing added to script-src.
  EXPECT_EQ(build_csp(directives, {}), "default-src 'self'; script-src 'self' https://cdn.test");
}

TEST(AppConfig, RejectsIncompleteConfigurations) {
  // In order: no JSON at all, JSON that is not an object, an object with only a product name, and
  // one with its names filled in but an empty window list.
  for (const char* text :
       {"", "[]", "{\"productName\":\"x\"}",
        R"({"productName":"a","version":"1","identifier":"i","app":{"windows":[]}})"}) {
    EXPECT_FALSE(parse_app_config(text).ok()) << text;
  }
}

}  // namespace
}  // namespace vz
