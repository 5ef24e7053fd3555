// The tests' private X servers: each takes a display of its own from VZ_TEST_DISPLAY up, also
// when several test processes start theirs at the same moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "test_tools.h"
#include "x_server.h"

namespace vz {
namespace {

using testing::XServer;

constexpr int kFirst = 160;

int display_number(const std::string& display) { return std::stoi(display.substr(1)); }

TEST(XServerDisplays, TakesTheFirstFreeDisplaysFromTheTestRange) {
  VZ_NEEDS(test_tools::have_program("Xvfb"), "Xvfb");
  setenv("VZ_TEST_DISPLAY", std::to_string(kFirst).c_str(), 1);
  XServer first;
  XServer second;
  ASSERT_TRUE(first.start("320x200", false));
  ASSERT_TRUE(second.start("320x200", false));
  EXPECT_GE(display_number(first.display()), kFirst);
  EXPECT_GT(display_number(second.display()), display_number(first.display()));
  EXPECT_EQ(second.display(), std::getenv("DISPLAY"));
}

// Processes that start their servers together each end up with a display of their own: the one
// that loses a number to another moves on to the next.
TEST(XServerDisplays, ServersStartedTogetherNeverShareADisplay) {
  VZ_NEEDS(test_tools::have_program("Xvfb"), "Xvfb");
  setenv("VZ_TEST_DISPLAY", std::to_string(kFirst).c_str(), 1);
  constexpr int kProcesses = 4;
  int go[2], hold[2], report[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(hold), 0);
  ASSERT_EQ(pipe(report), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      close(go[1]);
      close(hold[1]);
      close(report[0]);
      char byte = 0;
      (void)!read(go[0], &byte, 1);  // every process starts its server at once
      int number = -1;
      {
        XServer server;
        if (server.start("320x200", false)) number = display_number(server.display());
        (void)!write(report[1], &number, sizeof number);
        (void)!read(hold[0], &byte, 1);  // the server lives until the parent has every number
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(hold[0]);
  close(report[1]);
  close(go[1]);  // end of file: go
  std::set<int> numbers;
  for (std::size_t i = 0; i < children.size(); ++i) {
    int number = -1;
    if (read(report[0], &number, sizeof number) != static_cast<ssize_t>(sizeof number)) break;
    EXPECT_GE(number, kFirst);
    numbers.insert(number);
  }
  close(hold[1]);
  close(report[0]);
  for (const pid_t pid : children) waitpid(pid, nullptr, 0);
  EXPECT_EQ(children.size(), static_cast<std::size_t>(kProcesses));
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kProcesses));
}

}  // namespace
}  // namespace vz
