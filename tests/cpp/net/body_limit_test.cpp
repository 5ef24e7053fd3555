// The response body limit of the HTTP client, counted on the body as inflated.
#include <gtest/gtest.h>
#include <zlib.h>

#include "local_http_server.h"
#include "net/http_client.h"

namespace vz {
namespace {

using testing::LocalHttpServer;

// `size` zero bytes as one gzip stream, made in pieces.
std::string gzip_of_zeros(std::size_t size) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  std::size_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t piece = std::min(left, zeros.size());
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(piece);
    left -= piece;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return out;
}

TEST(HttpBodyLimit, AGzipBombFailsWhileInflating) {
  const std::string bomb = gzip_of_zeros(200u * 1024 * 1024);
  ASSERT_LT(bomb.size(), 300'000u);
  LocalHttpServer server(
      [&](const auto&) { return LocalHttpServer::reply(200, bomb, "Content-Encoding: gzip\r\n"); });
  HttpRequest request;
  request.url = server.base() + "/bomb";
  auto response = perform_http(request, nullptr);
  ASSERT_FALSE(response.ok());
  EXPECT_EQ(response.error(), "the response body is larger than the limit of 67108864 bytes");
}

struct LimitCase {
  std::size_t body;
  bool gzip;
  bool fits;
};

class HttpBodyLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpBodyLimits, TheLimitIsOnTheInflatedBody) {
  const LimitCase c = GetParam();
  const std::string plain(c.body, '\0');
  const std::string sent = c.gzip ? gzip_of_zeros(c.body) : plain;
  LocalHttpServer server([&](const auto&) {
    return LocalHttpServer::reply(200, sent, c.gzip ? "Content-Encoding: gzip\r\n" : "");
  });
  HttpRequest request;
  request.url = server.base() + "/";
  request.max_body_bytes = 100'000;
  auto response = perform_http(request, nullptr);
  if (c.fits) {
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->body, plain);
  } else {
    ASSERT_FALSE(response.ok());
    EXPECT_EQ(response.error(), body_too_large_text(100'000));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpBodyLimits,
    ::testing::Values(LimitCase{0, false, true}, LimitCase{100'000, false, true},
                      LimitCase{100'001, false, false}, LimitCase{100'000, true, true},
                      LimitCase{100'001, true, false}, LimitCase{5'000'000, true, false}));

// A reply without a length, as a server that ends the body by closing the connection sends it.
std::string unannounced(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
}

// The body is read once into a buffer of the announced length; without one the buffer doubles but
// never past the limit (a string left to grow itself passes it: 16 MiB of room for a limit of
// 10 MB, 1 GiB for the update's 512 MiB).
TEST(HttpBodyBuffer, IsReservedFromTheLengthAndNeverGrowsPastTheLimit) {
  const std::string announced_body(5'000'000, 'a');
  const std::string unannounced_body(9'500'000, 'b');
  LocalHttpServer server([&](const auto& request) {
    if (request.target == "/announced") return LocalHttpServer::reply(200, announced_body);
    return unannounced(unannounced_body);
  });
  HttpRequest request;
  request.max_body_bytes = 10'000'000;
  request.url = server.base() + "/announced";
  auto announced = perform_http(request, nullptr);
  ASSERT_TRUE(announced.ok()) << announced.error();
  EXPECT_EQ(announced->body, announced_body);
  EXPECT_EQ(announced->body.capacity(), announced_body.size());

  request.url = server.base() + "/unannounced";
  auto grown = perform_http(request, nullptr);
  ASSERT_TRUE(grown.ok()) << grown.error();
  EXPECT_EQ(grown->body, unannounced_body);
  EXPECT_LE(grown->body.capacity(), request.max_body_bytes);
}

// Replies that share a budget: one past what is left fails with the bound's text, whether or not
// it announces its length; a reply that fits holds its bytes while its body lives.
TEST(HttpReplyBudget, RepliesPastTheBoundInFlightFail) {
  const std::string body(300'000, 'c');
  LocalHttpServer server([&](const auto& request) {
    if (request.target == "/announced") return LocalHttpServer::reply(200, body);
    return unannounced(body);
  });
  auto budget = std::make_shared<ReplyBudget>(500'000);
  HttpRequest request;
  request.budget = budget;
  request.url = server.base() + "/announced";
  auto held = perform_http(request, nullptr);
  ASSERT_TRUE(held.ok()) << held.error();
  EXPECT_EQ(budget->held(), body.size());
  for (const char* path : {"/announced", "/unannounced"}) {
    request.url = server.base() + path;
    auto refused = perform_http(request, nullptr);
    ASSERT_FALSE(refused.ok()) << path;
    EXPECT_EQ(refused.error(), replies_in_flight_text(500'000));
    EXPECT_EQ(budget->held(), body.size()) << "a refused reply gives its part back";
  }
  held = fail("released");
  EXPECT_EQ(budget->held(), 0u);
  request.url = server.base() + "/unannounced";
  auto again = perform_http(request, nullptr);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->body, body);
}

}  // namespace
}  // namespace vz
