// The HTTP plugin's transfers against a server that trickles: slow peers hold no thread and no
// slot of another scope, a cancelled transfer ends at once, the stall rule still holds.
#include "net/page_transfers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "trickle_server.h"

namespace vz {
namespace {

using testing::TrickleServer;

// The answers of the transfers, by the test's name for each.
class Answers {
 public:
  HttpDone to(const std::string& key) {
    return [this, key](Result<HttpResponse> result) {
      std::lock_guard lock(mutex_);
      texts_[key] = result ? "status " + std::to_string(result->status) + ": " + result->body
                           : "error: " + result.error();
    };
  }
  bool has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return texts_.count(key) > 0;
  }
  std::string of(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(key);
    return it == texts_.end() ? "" : it->second;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return texts_.size();
  }
  bool wait_for(const std::string& key) const {
    return TrickleServer::wait_for([&] { return has(key); });
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
};

HttpRequest get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  return request;
}

const std::shared_ptr<const AllowList> kAny;  // no allow list: every address

class PageTransfersTest : public ::testing::Test {
 protected:
  // Leaves no transfer of this test running into the next: the answers outlive them.
  void TearDown() override {
    for (const std::string& name : names_) transfers_->cancel(name);
    TrickleServer::wait_for([&] { return answers_.count() == started_; });
  }

  void start(const std::string& name, TransferScope scope, const std::string& path) {
    names_.push_back(name);
    ++started_;
    transfers_->start(name, scope, get(server_.url(path)), kAny, answers_.to(name));
  }
  // A transfer with no name, whose answer the test knows as `key`.
  void start_unnamed(const std::string& key, TransferScope scope, const std::string& path) {
    ++started_;
    transfers_->start("", scope, get(server_.url(path)), kAny, answers_.to(key));
  }

  TrickleServer server_;
  Answers answers_;
  std::shared_ptr<PageTransfers> transfers_ = PageTransfers::create(kPageTransferSlots);
  std::vector<std::string> names_;
  std::size_t started_ = 0;
};

TEST_F(PageTransfersTest, SlowTransfersOnEveryTerminalSlotAndManyBackendOnesLeaveASmallOneFree) {
  // More slow transfers than the runtime's pool has threads, and every slot of the terminal
  // scope taken.
  const int backend_slow = static_cast<int>(std::thread::hardware_concurrency()) + 4;
  for (std::size_t i = 0; i < kPageTransferSlots.terminal; ++i) {
    start("terminal-" + std::to_string(i), TransferScope::terminal, "/slow");
  }
  for (int i = 0; i < backend_slow; ++i) {
    start("backend-" + std::to_string(i), TransferScope::general, "/slow");
  }
  const int all_slow = static_cast<int>(kPageTransferSlots.terminal) + backend_slow;
  ASSERT_TRUE(TrickleServer::wait_for([&] { return server_.trickling() == all_slow; }));

  start("small", TransferScope::general, "/small");
  ASSERT_TRUE(answers_.wait_for("small"));
  EXPECT_EQ(answers_.of("small"), "status 200: ok");
  // Every slow one still runs.
  EXPECT_EQ(answers_.count(), 1u);
  EXPECT_EQ(server_.trickling(), all_slow);
}

TEST_F(PageTransfersTest, ATerminalRequestPastItsSlotsWaitsForOneAndThenRuns) {
  for (std::size_t i = 0; i < kPageTransferSlots.terminal; ++i) {
    start("terminal-" + std::to_string(i), TransferScope::terminal, "/slow");
  }
  start("late", TransferScope::terminal, "/small");
  ASSERT_TRUE(TrickleServer::wait_for(
      [&] { return server_.trickling() == static_cast<int>(kPageTransferSlots.terminal); }));
  EXPECT_EQ(transfers_->waiting(TransferScope::terminal), 1u);
  EXPECT_EQ(server_.requests("/small"), 0);

  ASSERT_TRUE(transfers_->cancel("terminal-0"));
  ASSERT_TRUE(answers_.wait_for("late"));
  EXPECT_EQ(answers_.of("late"), "status 200: ok");
  EXPECT_EQ(transfers_->waiting(TransferScope::terminal), 0u);
}

TEST_F(PageTransfersTest, ACancelledTransferEndsAtOnceAndItsPeerSeesTheConnectionGo) {
  start("slow", TransferScope::terminal, "/slow");
  ASSERT_TRUE(TrickleServer::wait_for([&] { return server_.trickling() == 1; }));
  EXPECT_TRUE(transfers_->cancel("slow"));
  ASSERT_TRUE(answers_.wait_for("slow"));
  EXPECT_EQ(answers_.of("slow"), "error: " + std::string(kTransferCancelled));
  EXPECT_TRUE(TrickleServer::wait_for([&] { return server_.client_gone() == 1; }));
  EXPECT_EQ(transfers_->running(TransferScope::terminal), 0u);
  // Its name is free again; a name never given, or already ended, cancels nothing.
  EXPECT_FALSE(transfers_->cancel("slow"));
  EXPECT_FALSE(transfers_->cancel("never"));
}

TEST_F(PageTransfersTest, ACancelledRequestThatWaitsForASlotNeverReachesItsPeer) {
  for (std::size_t i = 0; i < kPageTransferSlots.terminal; ++i) {
    start("terminal-" + std::to_string(i), TransferScope::terminal, "/slow");
  }
  start("waiting", TransferScope::terminal, "/small");
  ASSERT_TRUE(TrickleServer::wait_for(
      [&] { return server_.trickling() == static_cast<int>(kPageTransferSlots.terminal); }));
  EXPECT_TRUE(transfers_->cancel("waiting"));
  EXPECT_EQ(answers_.of("waiting"), "error: " + std::string(kTransferCancelled));
  ASSERT_TRUE(transfers_->cancel("terminal-0"));
  ASSERT_TRUE(TrickleServer::wait_for([&] { return server_.client_gone() == 1; }));
  EXPECT_EQ(transfers_->waiting(TransferScope::terminal), 0u);
  EXPECT_EQ(server_.requests("/small"), 0);
}

TEST_F(PageTransfersTest, ARequestPastTheQueueOfItsScopeIsRefusedAtOnce) {
  for (std::size_t i = 0; i < kPageTransferSlots.general; ++i) {
    start("slow-" + std::to_string(i), TransferScope::general, "/slow");
  }
  for (std::size_t i = 0; i < kPageTransferQueue; ++i) {
    start("queued-" + std::to_string(i), TransferScope::general, "/small");
  }
  ASSERT_TRUE(TrickleServer::wait_for(
      [&] { return server_.trickling() == static_cast<int>(kPageTransferSlots.general); }));
  EXPECT_EQ(transfers_->waiting(TransferScope::general), kPageTransferQueue);

  // Answered before start returns, without waiting for a slot.
  start("past", TransferScope::general, "/small");
  EXPECT_EQ(answers_.of("past"), "error: " + std::string(kTransferQueueFull));
  EXPECT_EQ(transfers_->waiting(TransferScope::general), kPageTransferQueue);

  // The other scope's queue is its own.
  start("terminal", TransferScope::terminal, "/small");
  ASSERT_TRUE(answers_.wait_for("terminal"));
  EXPECT_EQ(answers_.of("terminal"), "status 200: ok");

  // A place given up is taken again, and the request waits like the others.
  ASSERT_TRUE(transfers_->cancel("queued-0"));
  start("again", TransferScope::general, "/small");
  EXPECT_FALSE(answers_.has("again"));
  EXPECT_EQ(transfers_->waiting(TransferScope::general), kPageTransferQueue);
  EXPECT_EQ(server_.requests("/small"), 1);
}

TEST_F(PageTransfersTest, CancellingAllEndsEveryTransferOfEveryScopeAndFreesEverySlot) {
  // Every slot of both scopes taken by slow ones, unnamed among them, and one of each waiting.
  for (std::size_t i = 0; i < kPageTransferSlots.terminal; ++i) {
    start("terminal-" + std::to_string(i), TransferScope::terminal, "/slow");
  }
  for (std::size_t i = 0; i < kPageTransferSlots.general; ++i) {
    const std::string name = "backend-" + std::to_string(i);
    if (i % 2 == 0) {
      start(name, TransferScope::general, "/slow");
    } else {
      start_unnamed(name, TransferScope::general, "/slow");
    }
  }
  start("terminal-waiting", TransferScope::terminal, "/small");
  start_unnamed("backend-waiting", TransferScope::general, "/small");
  const auto slow = static_cast<int>(kPageTransferSlots.terminal + kPageTransferSlots.general);
  ASSERT_TRUE(TrickleServer::wait_for([&] { return server_.trickling() == slow; }));

  transfers_->cancel_all();
  ASSERT_TRUE(TrickleServer::wait_for([&] { return answers_.count() == started_; }));
  for (const char* key :
       {"terminal-0", "backend-0", "backend-1", "terminal-waiting", "backend-waiting"}) {
    EXPECT_EQ(answers_.of(key), "error: " + std::string(kTransferCancelled)) << key;
  }
  EXPECT_TRUE(TrickleServer::wait_for([&] { return server_.client_gone() == slow; }));
  EXPECT_EQ(server_.requests("/small"), 0);
  for (auto scope : {TransferScope::general, TransferScope::terminal}) {
    EXPECT_EQ(transfers_->running(scope), 0u);
    EXPECT_EQ(transfers_->waiting(scope), 0u);
  }
  // The names are free again, and the next requests of each scope run at once.
  Answers next;
  transfers_->start("terminal-0", TransferScope::terminal, get(server_.url("/small")), kAny,
                    next.to("terminal"));
  transfers_->start("backend-0", TransferScope::general, get(server_.url("/small")), kAny,
                    next.to("backend"));
  ASSERT_TRUE(TrickleServer::wait_for([&] { return next.count() == 2; }));
  EXPECT_EQ(next.of("terminal"), "status 200: ok");
  EXPECT_EQ(next.of("backend"), "status 200: ok");
}

TEST_F(PageTransfersTest, ANameUnderWayIsRefused) {
  start("twice", TransferScope::general, "/slow");
  Answers second;
  transfers_->start("twice", TransferScope::general, get(server_.url("/small")), kAny,
                    second.to("twice"));
  EXPECT_EQ(second.of("twice"), "error: " + std::string(kTransferNameTaken));
}

TEST(HttpTransfer, APeerThatSendsNothingIsStillEndedByTheStallRule) {
  TrickleServer server;
  HttpRequest request = get(server.url("/silent"));
  request.stall_timeout_s = 1;
  auto response = perform_http(request, nullptr);
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().find("Operation too slow"), std::string::npos) << response.error();
}

TEST(HttpTransfer, AnAddressOffTheAllowListFailsBeforeAnyConnection) {
  TrickleServer server;
  auto allow = std::make_shared<const AllowList>(std::vector<std::string>{"http://localhost:9/**"});
  Answers answers;
  start_http(get(server.url("/small")), allow, answers.to("refused"));
  ASSERT_TRUE(answers.wait_for("refused"));
  EXPECT_EQ(answers.of("refused"), "error: " + url_not_allowed_text(server.url("/small")));
  EXPECT_EQ(server.requests("/small"), 0);
}

// The server ends while a connection it took has sent no request yet, as a transfer cancelled
// while connecting leaves one; its connections' threads are joined without a deadlock. Whether
// the connection's thread or the destructor goes first is up to the scheduler: many rounds.
TEST(TrickleServerEnd, EndsWhileAConnectionHasSentNoRequest) {
  for (int round = 0; round < 20; ++round) {
    auto server = std::make_unique<TrickleServer>();
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_TRUE(TrickleServer::wait_for([&] { return server->connections() == 1; }));

    auto ended = std::async(std::launch::async, [&] { server.reset(); });
    if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      // The destructor is stuck for good: end here rather than hang the test program.
      std::fprintf(stderr, "round %d: the trickling server's destructor is deadlocked\n", round);
      std::_Exit(1);
    }
    ::close(client);
  }
}

}  // namespace
}  // namespace vz
