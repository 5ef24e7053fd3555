// The keyring gate: calls that waited behind one the keyring did not answer fail at once with its
// cause; later calls try again; an answer opens the gate.
#include "common/keyring_gate.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

using namespace std::chrono_literals;

TEST(KeyringGate, CallsQueuedBehindAnUnansweredOneFailAtOnce) {
  KeyringGate gate;
  const auto t0 = KeyringGate::Clock::now();
  EXPECT_FALSE(gate.refusal(t0));
  // The first call, queued at t0, got no answer until t0 + 25 s.
  gate.record(t0 + 25s, "Timeout was reached");
  EXPECT_EQ(gate.refusal(t0 + 1s), "Timeout was reached");
  EXPECT_EQ(gate.refusal(t0 + 24s), "Timeout was reached");
  // A call made after the failure asks the keyring again.
  EXPECT_FALSE(gate.refusal(t0 + 26s));
}

TEST(KeyringGate, AnAnswerOpensTheGate) {
  KeyringGate gate;
  const auto t0 = KeyringGate::Clock::now();
  gate.record(t0 + 25s, "Timeout was reached");
  gate.record(t0 + 30s, std::nullopt);  // a later call was answered (an error answer counts too)
  EXPECT_FALSE(gate.refusal(t0 + 1s));
}

TEST(KeyringGate, ALaterStallMovesTheMark) {
  KeyringGate gate;
  const auto t0 = KeyringGate::Clock::now();
  gate.record(t0 + 25s, "Timeout was reached");
  gate.record(t0 + 55s, "Message recipient disconnected");
  EXPECT_EQ(gate.refusal(t0 + 40s), "Message recipient disconnected");
  EXPECT_FALSE(gate.refusal(t0 + 56s));
}

}  // namespace
}  // namespace vz
