// The HTTP plugin's allow list, on the configuration the program is built with and against a real
// local canary server that must never see a refused request.
#include "net/allow_list.h"

#include <gtest/gtest.h>

#include "config/app_config.h"
#include "local_http_server.h"
#include "net/http_client.h"

namespace vz {
namespace {

using testing::LocalHttpServer;

struct UrlCase {
  std::string url;
  bool allowed;
};

class ConfiguredAllowList : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ConfiguredAllowList, MatchesOnTheParsedUrl) {
  const AllowList allow(app_config().http_allow);
  EXPECT_EQ(allow.allows(GetParam().url), GetParam().allowed) << GetParam().url;
}

// The development build: backend on localhost:8000. The terminal server on port 81 has a scope
// of its own (terminal_scope_test.cpp).
INSTANTIATE_TEST_SUITE_P(
    Table, ConfiguredAllowList,
    ::testing::Values(
        UrlCase{"http://localhost:8000/auth/login", true}, UrlCase{"http://localhost:8000", true},
        UrlCase{"http://LOCALHOST:8000/Auth", true},  // host names are case-insensitive
        UrlCase{"HTTP://localhost:8000/x", true},
        UrlCase{"http://127.0.0.1:81/iclock/api/terminals/", false},
        UrlCase{"http://localhost:81/personnel/api/employees/?page=2", false},
        UrlCase{"https://localhost/version/latest.json", true},
        UrlCase{"http://localhost:8000/a/../b", true},
        UrlCase{"http://localhost:8000@127.0.0.1:8001/", false},  // userinfo, not a host
        UrlCase{"http://localhost:8001/", false},                 // another port
        UrlCase{"https://localhost:8000/", false},                // another scheme
        UrlCase{"ftp://localhost:8000/", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"http://127.0.0.1:8000/", false},  // only the name is allowed on 8000
        UrlCase{"http://localhost.evil.test:8000/", false},
        UrlCase{"http://evil.test/http://localhost:8000/", false},
        UrlCase{"http://127.0.0.1:82/", false}, UrlCase{"http://[::1]:81/", false},
        UrlCase{"localhost:8000/auth", false}, UrlCase{"", false}));

TEST(UrlPattern, AnyPathBelowTheOrigin) {
  const AllowList allow({"http://example.test/api/**", "https://example.test/exact"});
  EXPECT_TRUE(allow.allows("http://example.test/api/"));
  EXPECT_TRUE(allow.allows("http://example.test/api/v1/x?y=1"));
  EXPECT_FALSE(allow.allows("http://example.test/apix"));
  EXPECT_FALSE(allow.allows("http://example.test/api/../admin"));
  EXPECT_TRUE(allow.allows("https://example.test/exact"));
  EXPECT_FALSE(allow.allows("https://example.test/exact/more"));
}

TEST(UrlOrigin, OmitsTheDefaultPort) {
  EXPECT_EQ(url_origin(*parse_http_url("https://Example.test:443/x")), "https://example.test");
  EXPECT_EQ(url_origin(*parse_http_url("http://example.test:8000/x")), "http://example.test:8000");
}

// Every refused request fails before any connection: the canary sees nothing.
TEST(HttpAllowList, RefusedRequestsNeverConnect) {
  LocalHttpServer canary([](const auto&) { return LocalHttpServer::reply(200, "canary"); });
  const std::string port = std::to_string(canary.port());
  const AllowList allow(app_config().http_allow);
  for (const std::string& url :
       {"http://127.0.0.1:" + port + "/", "http://localhost:8000@127.0.0.1:" + port + "/",
        "http://localhost:" + port + "/", "https://127.0.0.1:" + port + "/",
        "HTTP://LOCALHOST:" + port + "/x"}) {
    HttpRequest request;
    request.url = url;
    auto response = perform_http(request, &allow);
    ASSERT_FALSE(response.ok()) << url;
    EXPECT_EQ(response.error(), url_not_allowed_text(url));
  }
  EXPECT_EQ(canary.connections(), 0);
}

TEST(HttpAllowList, RedirectToARefusedOriginIsNotFollowed) {
  LocalHttpServer canary([](const auto&) { return LocalHttpServer::reply(200, "canary"); });
  const std::string target = canary.base() + "/stolen";
  LocalHttpServer allowed(
      [&](const auto&) { return LocalHttpServer::reply(302, "", "Location: " + target + "\r\n"); });
  const AllowList allow({allowed.base() + "/**"});
  HttpRequest request;
  request.url = allowed.base() + "/start";
  request.headers = {{"Authorization", "Bearer secret-token"}};
  auto response = perform_http(request, &allow);
  ASSERT_FALSE(response.ok());
  EXPECT_EQ(response.error(), url_not_allowed_text(target));
  EXPECT_EQ(allowed.connections(), 1);
  EXPECT_EQ(canary.connections(), 0);
}

TEST(HttpAllowList, AuthorizationIsDroppedWhenARedirectChangesOrigin) {
  std::string other_base;
  LocalHttpServer second([](const auto&) { return LocalHttpServer::reply(200, "done"); });
  LocalHttpServer first([&](const testing::SeenRequest& r) {
    if (r.target == "/same") {
      return LocalHttpServer::reply(307, "", "Location: /next\r\n");
    }
    if (r.target == "/next") {
      return LocalHttpServer::reply(307, "", "Location: " + second.base() + "/final\r\n");
    }
    return LocalHttpServer::reply(404, "");
  });
  const AllowList allow({first.base() + "/**", second.base() + "/**"});
  HttpRequest request;
  request.method = "POST";
  request.url = first.base() + "/same";
  request.body = "{}";
  request.headers = {{"Authorization", "Bearer secret-token"},
                     {"Content-Type", "application/json"}};
  auto response = perform_http(request, &allow);
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "done");
  const auto seen_first = first.requests();
  ASSERT_EQ(seen_first.size(), 2u);
  // Same origin: the token goes along, and 307 keeps the method and body.
  EXPECT_NE(seen_first[1].head.find("Authorization: Bearer secret-token"), std::string::npos);
  EXPECT_EQ(seen_first[1].method, "POST");
  const auto seen_second = second.requests();
  ASSERT_EQ(seen_second.size(), 1u);
  EXPECT_EQ(seen_second[0].head.find("Authorization"), std::string::npos);
  EXPECT_EQ(seen_second[0].body, "{}");
}

TEST(HttpClient, ARedirectNotFollowedIsTheAnswer) {
  LocalHttpServer server([](const testing::SeenRequest& r) {
    if (r.target == "/start") return LocalHttpServer::reply(302, "moved", "Location: /next\r\n");
    return LocalHttpServer::reply(200, "next");
  });
  HttpRequest request;
  request.url = server.base() + "/start";
  request.headers = {{"Authorization", "Token terminal-token"}};
  request.follow_redirects = false;
  auto response = perform_http(request, nullptr);
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 302);
  EXPECT_EQ(response->body, "moved");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, AStalledPeerIsANetworkFailure) {
  LocalHttpServer hung([](const auto&) { return std::nullopt; });
  HttpRequest request;
  request.url = hung.base() + "/";
  request.stall_timeout_s = 1;
  auto response = perform_http(request, nullptr);
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().find("too slow"), std::string::npos) << response.error();
}

TEST(HttpClient, SeeOtherContinuesAsGetWithoutTheBody) {
  LocalHttpServer server([](const testing::SeenRequest& r) {
    if (r.target == "/post") return LocalHttpServer::reply(303, "", "Location: /result\r\n");
    return LocalHttpServer::reply(200, r.method + ":" + r.body);
  });
  HttpRequest request;
  request.method = "POST";
  request.url = server.base() + "/post";
  request.body = "payload";
  auto response = perform_http(request, nullptr);
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->body, "GET:");
}

}  // namespace
}  // namespace vz
