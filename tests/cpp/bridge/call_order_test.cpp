// The page's calls handed on in the order they were sent, whichever is ready first.
#include "bridge/call_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vz::bridge {
namespace {

TEST(CallOrder, ACallReadyEarlyWaitsForTheOnesSentBeforeIt) {
  CallOrder<std::string> order;
  std::vector<std::string> handed;
  auto hand_on = [&](std::string call) { handed.push_back(std::move(call)); };
  const auto save = order.arrive();   // a large message, decoded on a worker
  const auto clear = order.arrive();  // a small one, decoded at once
  const auto load = order.arrive();
  order.ready(clear, "clear", hand_on);
  EXPECT_TRUE(handed.empty());
  order.ready(save, "save", hand_on);
  EXPECT_EQ(handed, (std::vector<std::string>{"save", "clear"}));
  EXPECT_EQ(order.waiting(), 1u);
  order.ready(load, "load", hand_on);
  EXPECT_EQ(handed, (std::vector<std::string>{"save", "clear", "load"}));
  EXPECT_EQ(order.waiting(), 0u);
  // Once nothing waits, a call goes on as soon as it is ready; a ticket given twice is ignored.
  order.ready(order.arrive(), "next", hand_on);
  order.ready(load, "again", hand_on);
  EXPECT_EQ(handed.back(), "next");
  EXPECT_EQ(handed.size(), 4u);
}

TEST(CallOrder, ACallThatArrivesWhileOthersAreHandedOnWaitsBehindThem) {
  CallOrder<int> order;
  std::vector<int> handed;
  const auto first = order.arrive();
  const auto second = order.arrive();
  order.ready(second, 2, [](int) {});
  std::function<void(int)> hand_on = [&](int call) {
    handed.push_back(call);
    if (call == 1) order.ready(order.arrive(), 3, hand_on);  // arrives while 2 is still due
  };
  order.ready(first, 1, hand_on);
  EXPECT_EQ(handed, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace vz::bridge
