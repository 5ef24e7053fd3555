// The held reply bodies: each taken once under its name, and those not taken in time handed to
// the store's release (the program's frees them on a worker, never on the thread that sweeps).
#include "net/reply_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace vz {
namespace {

using Clock = ReplyStore::Clock;
constexpr auto kKeep = std::chrono::seconds(60);

HeldBody body_of(std::string bytes) { return HeldBody{std::move(bytes), nullptr}; }

TEST(ReplyStore, ABodyIsTakenOnceUnderItsName) {
  ReplyStore store(kKeep);
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const std::string name = store.put(body_of("body " + std::to_string(i)));
    ASSERT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
    names.insert(name);
  }
  ASSERT_EQ(names.size(), 3u);
  const std::string name = *names.begin();
  auto taken = store.take(name);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->bytes.rfind("body ", 0), 0u);
  EXPECT_FALSE(store.take(name).has_value());
  EXPECT_FALSE(store.take("").has_value());
}

TEST(ReplyStore, BodiesNotTakenInTimeGoToTheReleaseWhicheverCallFindsThem) {
  std::vector<std::string> released;
  ReplyStore* self = nullptr;
  ReplyStore store(kKeep, [&](std::vector<HeldBody> bodies) {
    // Called outside the store's lock: the release may use the store (this would deadlock).
    self->sweep(Clock::time_point{});
    for (HeldBody& body : bodies) released.push_back(std::move(body.bytes));
  });
  self = &store;
  const Clock::time_point t0{std::chrono::hours(1)};
  const std::string early = store.put(body_of("early"), t0);
  const std::string late = store.put(body_of("late"), t0 + std::chrono::seconds(30));

  EXPECT_EQ(store.sweep(t0 + kKeep - std::chrono::seconds(1)), 2u);
  EXPECT_TRUE(released.empty());
  // Whether a sweep, a take or a put meets it first, an expired body goes to the release whole.
  EXPECT_FALSE(store.take(early, t0 + kKeep).has_value());
  EXPECT_EQ(released, (std::vector<std::string>{"early"}));
  store.put(body_of("new"), t0 + std::chrono::seconds(90));
  EXPECT_EQ(released, (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(store.sweep(t0 + std::chrono::seconds(150)), 0u);
  EXPECT_EQ(released, (std::vector<std::string>{"early", "late", "new"}));
  EXPECT_FALSE(store.take(late, t0 + std::chrono::seconds(150)).has_value());
}

TEST(ReplyStore, ClearingHandsEveryBodyToTheReleaseAndNoneCanBeTakenAfter) {
  std::vector<std::string> released;
  ReplyStore store(kKeep, [&](std::vector<HeldBody> bodies) {
    for (HeldBody& body : bodies) released.push_back(std::move(body.bytes));
  });
  const std::string first = store.put(body_of("first"));
  const std::string second = store.put(body_of("second"));
  store.clear();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(store.take(first).has_value());
  EXPECT_FALSE(store.take(second).has_value());
  EXPECT_EQ(store.sweep(), 0u);
  // Bodies held after it are held as before.
  const std::string later = store.put(body_of("later"));
  ASSERT_TRUE(store.take(later).has_value());
}

}  // namespace
}  // namespace vz
