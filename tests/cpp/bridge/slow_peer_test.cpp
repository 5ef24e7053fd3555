// The page's calls keep their order and are answered however the host's peers behave: with the
// update server holding every check of the updater, and with every worker of the pool busy, a
// large message and the calls sent after it (get_idle_time, clear_auth_session, a backend fetch)
// are all answered while the checks are still held.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/message_intake.h"
#include "busy_pool.h"
#include "commands/dispatch.h"
#include "common/runtime.h"
#include "fake_app_handle.h"
#include "net/page_transfers.h"
#include "scoped_temp_dir.h"
#include "trickle_server.h"
#include "update/updater.h"

namespace vz {
namespace {

using testing::TrickleServer;

constexpr char kKey[] = "5e4d3c2b1a";

// Stands in for the main loop: tasks posted from any thread run on the test's thread.
class MainQueue {
 public:
  void post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }
  // Runs the posted tasks until `done` holds, at most 20 s; whether it does.
  bool run_until(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // Answers come from other threads too: `done` is looked at again every few ms.
        if (!ready_.wait_for(lock, std::chrono::milliseconds(10),
                             [&] { return !tasks_.empty(); })) {
          if (std::chrono::steady_clock::now() > until) return done();
          continue;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

// The answers of the calls, by the test's label for each, and the order they were handed on.
class Answers {
 public:
  void handed_on(const std::string& label) {
    std::lock_guard lock(mutex_);
    order_.push_back(label);
  }
  void answer(const std::string& label, bool ok, const std::string& text) {
    std::lock_guard lock(mutex_);
    texts_[label] = (ok ? "ok: " : "error: ") + text;
  }
  std::size_t count() const {
    std::lock_guard lock(mutex_);
    return texts_.size();
  }
  std::string of(const std::string& label) const {
    std::lock_guard lock(mutex_);
    auto it = texts_.find(label);
    return it == texts_.end() ? "(none)" : it->second;
  }
  std::vector<std::string> order() const {
    std::lock_guard lock(mutex_);
    return order_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> texts_;
  std::vector<std::string> order_;
};

std::shared_ptr<char> message_text(const std::string& text) {
  char* copy = new char[text.size()];
  std::copy(text.begin(), text.end(), copy);
  return std::shared_ptr<char>(copy, [](char* p) { delete[] p; });
}

std::string message(const std::string& name, const Json& args) {
  return Json{{"name", name}, {"args", args}, {"sender", kKey}}.dump();
}

// The host's side of the bridge, as the window runs it: calls decoded by the intake, handed to
// the HTTP plugin's transfers ("fetch") or the command handler, answers recorded.
class Host {
 public:
  explicit Host(std::shared_ptr<testing::FakeAppHandle> app) : app_(std::move(app)) {}

  void send(const std::string& label, const std::string& text) {
    intake_->receive(message_text(text), text.size(), kKey, label);
  }
  bool answered(std::size_t calls) {
    return main_.run_until([&] { return answers_->count() == calls; });
  }
  const Answers& answers() const { return *answers_; }
  std::size_t waiting() const { return intake_->waiting(); }

 private:
  using Intake = bridge::MessageIntake<std::string>;

  void route(Intake::Arrived arrived) {
    const std::string label = arrived.call;
    answers_->handed_on(label);
    if (!arrived.decoded) return answers_->answer(label, false, arrived.decoded.error());
    if (arrived.decoded->name == "fetch") {
      HttpRequest request;
      request.url = arrived.decoded->args["url"].get<std::string>();
      transfers_->start("", TransferScope::general, std::move(request), nullptr,
                        [answers = answers_, label](Result<HttpResponse> response) {
                          answers->answer(label, response.ok(),
                                          response ? response->body : response.error());
                        });
      return;
    }
    CommandCall call;
    call.name = arrived.decoded->name;
    call.args = std::move(arrived.decoded->args);
    call.app = app_;
    call.reply = ReplyChannel([answers = answers_, label](bool ok, std::string text) {
      answers->answer(label, ok, text);
    });
    if (!dispatch_command(call)) answers_->answer(label, false, "not a command");
  }

  std::shared_ptr<testing::FakeAppHandle> app_;
  MainQueue main_;
  std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
  std::shared_ptr<PageTransfers> transfers_ = PageTransfers::create(kPageTransferSlots);
  std::shared_ptr<Intake> intake_ =
      Intake::create([this](std::function<void()> task) { main_.post(std::move(task)); },
                     [this](Intake::Arrived arrived) { route(std::move(arrived)); });
};

// A message above the size decoded where it arrives.
std::string large_message() {
  return message("get_idle_time", {{"padding", std::string(300 * 1024, 'x')}});
}

class SlowPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    app_->data_dir = temp_.path() / "com.rorivovare.verarozuzova";
    std::filesystem::create_directories(app_->data_dir);
    std::ofstream(session_file()) << R"({"token":"t","role":"employee"})";
  }
  std::filesystem::path session_file() const { return app_->data_dir / "auth_session.json"; }

  // The four calls: a large message first, then the calls that wait for its turn.
  void send_the_calls(Host& host) {
    host.send("large", large_message());
    host.send("idle", message("get_idle_time", Json::object()));
    host.send("sign-out", message("clear_auth_session", Json::object()));
    host.send("fetch", message("fetch", {{"url", server_.url("/small")}}));
  }
  void expect_all_answered_in_order(const Host& host) {
    EXPECT_EQ(host.answers().order(),
              (std::vector<std::string>{"large", "idle", "sign-out", "fetch"}));
    EXPECT_EQ(host.answers().of("large").rfind("ok: ", 0), 0u) << host.answers().of("large");
    EXPECT_EQ(host.answers().of("idle").rfind("ok: ", 0), 0u) << host.answers().of("idle");
    EXPECT_EQ(host.answers().of("sign-out"), "ok: null");
    EXPECT_EQ(host.answers().of("fetch"), "ok: ok");
    EXPECT_FALSE(std::filesystem::exists(session_file()));
  }

  TrickleServer server_;
  vz::testing::ScopedTempDir temp_;
  std::shared_ptr<vz::testing::FakeAppHandle> app_ = std::make_shared<vz::testing::FakeAppHandle>();
};

TEST_F(SlowPeers, CallsAreAnsweredWhileTheUpdateServerHoldsEveryCheck) {
  // At least as many checks as the pool has threads, each held by a server that trickles.
  update::UpdaterSettings settings;
  settings.endpoints = {"https://updates.example.test/version/latest.json"};
  settings.current_version = "0.2.0";
  const update::HttpFetch trickling = [this](HttpRequest request, HttpDone done) {
    request.url = server_.url("/slow");
    start_http(std::move(request), nullptr, std::move(done));
  };
  const int checks = static_cast<int>(std::max(8u, std::thread::hardware_concurrency()));
  auto checked = std::make_shared<std::atomic<int>>(0);
  for (int i = 0; i < checks; ++i) {
    update::check_for_update(
        settings, trickling,
        [checked](Result<std::optional<update::AvailableUpdate>>) { checked->fetch_add(1); });
  }
  ASSERT_TRUE(TrickleServer::wait_for([&] { return server_.trickling() == checks; }));

  Host host(app_);
  send_the_calls(host);
  ASSERT_TRUE(host.answered(4)) << host.answers().count() << " of 4 answered, " << host.waiting()
                                << " not handed on";
  expect_all_answered_in_order(host);
  // Every check is still held by its peer.
  EXPECT_EQ(checked->load(), 0);
  EXPECT_EQ(server_.trickling(), checks);
}

TEST_F(SlowPeers, ALargeMessageIsDecodedWhileEveryWorkerOfThePoolIsBusy) {
  vz::testing::BusyPool pool;
  ASSERT_TRUE(pool.busy());

  Host host(app_);
  send_the_calls(host);
  const bool answered = host.answered(4);
  pool.release();
  ASSERT_TRUE(answered) << host.answers().count() << " of 4 answered";
  expect_all_answered_in_order(host);
}

}  // namespace
}  // namespace vz
