// Requests for the attendance-terminal server go to its own scope only, whatever the page sends:
// the addresses of the configuration the program is built with, and a real local canary that
// must never see a refused request.
#include "net/terminal_scope.h"

#include <gtest/gtest.h>

#include "config/app_config.h"
#include "local_http_server.h"

namespace vz {
namespace {

using testing::LocalHttpServer;

struct TerminalUrlCase {
  std::string url;
  bool allowed;
};

class ConfiguredTerminalScope : public ::testing::TestWithParam<TerminalUrlCase> {};

TEST_P(ConfiguredTerminalScope, AdmitsOnlyTheLoopbackOnPort81) {
  const AllowList scope(app_config().http_terminal);
  EXPECT_EQ(check_terminal_url(GetParam().url, scope).ok(), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfiguredTerminalScope,
    ::testing::Values(
        TerminalUrlCase{"http://127.0.0.1:81/iclock/api/terminals/?page=1&limit=100", true},
        TerminalUrlCase{"http://localhost:81/personnel/api/employees/", true},
        TerminalUrlCase{"http://127.0.0.1:81/", true},
        // the same addresses as the parser writes them
        TerminalUrlCase{"HTTP://LOCALHOST:81/x", true},
        TerminalUrlCase{"http://0177.0.0.1:81/x", true}, TerminalUrlCase{"http://127.1:81/x", true},
        TerminalUrlCase{"http://0x7f000001:81/x", true},
        TerminalUrlCase{"http://127.0.0.1:081/x", true},
        // a backslash or "@" in the path is not before it
        TerminalUrlCase{"http://127.0.0.1:81/a\\b@c", true},
        // user "127.0.0.1" (or "localhost") with password "81\" on localhost:8000, the backend
        TerminalUrlCase{"http://127.0.0.1:81\\@localhost:8000/iclock/api/terminals/", false},
        TerminalUrlCase{"http://localhost:81\\@localhost:8000/iclock/api/terminals/", false},
        TerminalUrlCase{"http://127.0.0.1:81\\\\@localhost:8000/iclock/api/terminals/", false},
        // user information in front of an allowed address, and look-alikes
        TerminalUrlCase{"http://user:secret@127.0.0.1:81/x", false},
        TerminalUrlCase{"http://localhost:8000@127.0.0.1:81/x", false},
        TerminalUrlCase{"http://@127.0.0.1:81/x", false},
        TerminalUrlCase{"http://127.0.0.1:81@localhost:8000/", false},
        TerminalUrlCase{"http:\\\\127.0.0.1:81\\x", false},
        TerminalUrlCase{" http://127.0.0.1:81/x", false},
        TerminalUrlCase{"http://127.0.0.1:81\t/x", false},
        TerminalUrlCase{"http://127.0.0.1 :81/x", false},
        TerminalUrlCase{std::string("http://127.0.0.1:81\0/x", 22), false},
        TerminalUrlCase{"http://127.0.0.1:81\x7f/x", false},
        // other schemes and ports, the backend's origin, other hosts
        TerminalUrlCase{"https://127.0.0.1:81/x", false},
        TerminalUrlCase{"http://127.0.0.1/x", false},
        TerminalUrlCase{"http://127.0.0.1:8081/x", false},
        TerminalUrlCase{"http://localhost:8000/x", false},
        TerminalUrlCase{"http://127.0.0.2:81/x", false},
        TerminalUrlCase{"http://localhost.:81/x", false},
        TerminalUrlCase{"http://127.0.0.1.:81/x", false},
        TerminalUrlCase{"http://localhost.evil.test:81/x", false},
        TerminalUrlCase{"http://[::1]:81/x", false},
        TerminalUrlCase{"http://[::ffff:127.0.0.1]:81/x", false},
        TerminalUrlCase{"ftp://127.0.0.1:81/x", false}, TerminalUrlCase{"127.0.0.1:81/x", false},
        TerminalUrlCase{"", false}));

struct TokenCase {
  std::string value;
  bool token;
};

class TerminalTokenSpacing : public ::testing::TestWithParam<TokenCase> {};

// Whatever ASCII white space or control character stands around the scheme, the Token is seen,
// so the request is held to the terminal scope.
TEST_P(TerminalTokenSpacing, TheSchemeIsFoundWhateverSurroundsIt) {
  EXPECT_EQ(carries_terminal_token({{"Authorization", GetParam().value}}), GetParam().token)
      << ::testing::PrintToString(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalTokenSpacing,
    ::testing::Values(TokenCase{"\vToken abc", true}, TokenCase{"\fToken abc", true},
                      TokenCase{"Token\vabc", true}, TokenCase{"Token\fabc", true},
                      TokenCase{"\r\nToken abc", true}, TokenCase{" \t\v\f Token", true},
                      TokenCase{std::string("\0Token abc", 10), true},
                      TokenCase{"\x1fToken\x7f", true}, TokenCase{"token", true},
                      TokenCase{"\vBearer abc", false}, TokenCase{"\vTokens abc", false},
                      TokenCase{"To\vken abc", false}, TokenCase{"\v\f", false},
                      TokenCase{"", false}));

TEST(TerminalToken, IsTheTokenSchemeOfAuthorization) {
  EXPECT_TRUE(carries_terminal_token({{"Authorization", "Token abc"}}));
  EXPECT_TRUE(carries_terminal_token({{"authorization", "  token abc"}}));
  EXPECT_TRUE(carries_terminal_token({{"Accept", "x"}, {"AUTHORIZATION", "TOKEN\tabc"}}));
  EXPECT_FALSE(carries_terminal_token({{"Authorization", "Bearer abc"}}));
  EXPECT_FALSE(carries_terminal_token({{"Authorization", "Tokens abc"}}));
  EXPECT_FALSE(carries_terminal_token({{"X-Token", "Token abc"}}));
  EXPECT_FALSE(carries_terminal_token({}));
}

// The canary stands for the backend: the general list admits it, so a request with a bearer
// token reaches it; a terminal-server request (the token, or the page's mark) never does, not
// even through an address that one parser reads as port 81.
TEST(TerminalScope, ATerminalRequestNeverReachesAnotherOrigin) {
  LocalHttpServer canary([](const auto&) { return LocalHttpServer::reply(200, "canary"); });
  const std::string port = std::to_string(canary.port());
  const AllowList general({canary.base() + "/**", "http://localhost:" + port + "/**"});
  const AllowList terminal(app_config().http_terminal);
  const HttpScopes scopes{&general, &terminal};

  struct Case {
    std::string url;
    HttpHeaders headers;
    bool marked;
  };
  const HttpHeaders token{{"Authorization", "Token terminal-token"}};
  const std::vector<Case> refused = {
      {"http://127.0.0.1:81\\@localhost:" + port + "/iclock/api/terminals/", token, false},
      {"http://localhost:81\\@localhost:" + port + "/iclock/api/terminals/", token, false},
      {"http://127.0.0.1:81\\\\@127.0.0.1:" + port + "/iclock/api/terminals/", token, false},
      {canary.base() + "/iclock/api/terminals/", token, false},
      {canary.base() + "/iclock/api/terminals/",
       {{"authorization", "token terminal-token"}},
       false},
      {canary.base() + "/iclock/api/terminals/", {}, true},
      {"http://127.0.0.1:81@127.0.0.1:" + port + "/", {}, true},
      {canary.base() + "/iclock/api/terminals/",
       {{"Authorization", "\vToken terminal-token"}},
       false},
      {canary.base() + "/iclock/api/terminals/",
       {{"Authorization", "Token\fterminal-token"}},
       false},
  };
  for (const Case& c : refused) {
    HttpRequest request;
    request.url = c.url;
    request.headers = c.headers;
    auto scope = request_scope(request, c.marked, scopes);
    ASSERT_FALSE(scope.ok()) << c.url;
    EXPECT_EQ(scope.error(), kTerminalUrlRefused);
    EXPECT_EQ(scope.error().find(port), std::string::npos);
  }
  EXPECT_EQ(canary.connections(), 0);

  HttpRequest backend;
  backend.url = canary.base() + "/biometric/overview";
  backend.headers = {{"Authorization", "Bearer backend-token"}};
  auto scope = request_scope(backend, false, scopes);
  ASSERT_TRUE(scope.ok());
  EXPECT_EQ(*scope, &general);
  auto response = perform_http(backend, *scope);
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(canary.connections(), 1);
}

// A terminal server that redirects elsewhere (the backend, or an address that reads as port 81
// to a URL parser other than libcurl's) is not followed there, even by a request that asks for
// redirects to be followed: the target is held to the terminal scope too.
TEST(TerminalScope, ARedirectOffTheScopeIsNotFollowed) {
  LocalHttpServer canary([](const auto&) { return LocalHttpServer::reply(200, "canary"); });
  const std::string port = std::to_string(canary.port());
  const std::vector<std::string> targets = {
      canary.base() + "/iclock/api/terminals/",
      "http://localhost:" + port + "/iclock/api/terminals/",
      "http://127.0.0.1:81\\@127.0.0.1:" + port + "/iclock/api/terminals/",
  };
  for (const std::string& target : targets) {
    LocalHttpServer terminal_server([&](const auto&) {
      return LocalHttpServer::reply(302, "", "Location: " + target + "\r\n");
    });
    const AllowList general({canary.base() + "/**", "http://localhost:" + port + "/**"});
    const AllowList terminal({terminal_server.base() + "/**"});
    HttpRequest request;
    request.url = terminal_server.base() + "/iclock/api/terminals/?page=1&limit=100";
    request.headers = {{"Authorization", "Token terminal-token"}};
    request.follow_redirects = true;
    auto scope = request_scope(request, true, {&general, &terminal});
    ASSERT_TRUE(scope.ok()) << scope.error();
    EXPECT_EQ(*scope, &terminal);
    auto response = perform_http(request, *scope);
    EXPECT_FALSE(response.ok()) << target;
    EXPECT_EQ(terminal_server.connections(), 1) << target;
  }
  EXPECT_EQ(canary.connections(), 0);
}

// A terminal server on the scope gets the request, token included.
TEST(TerminalScope, ARequestOnTheScopeGoesWithItsToken) {
  LocalHttpServer server([](const auto&) { return LocalHttpServer::reply(200, "{}"); });
  const AllowList general;
  const AllowList terminal({server.base() + "/**"});
  HttpRequest request;
  request.url = server.base() + "/iclock/api/terminals/?page=1&limit=100";
  request.headers = {{"Authorization", "Token terminal-token"}};
  auto scope = request_scope(request, true, {&general, &terminal});
  ASSERT_TRUE(scope.ok()) << scope.error();
  auto response = perform_http(request, *scope);
  ASSERT_TRUE(response.ok()) << response.error();
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/iclock/api/terminals/?page=1&limit=100");
  EXPECT_NE(seen[0].head.find("Authorization: Token terminal-token"), std::string::npos);
}

}  // namespace
}  // namespace vz
