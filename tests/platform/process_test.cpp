/*
 * Raises real signals in the running process and checks the answer: an interrupt leads to a hook
 * call while reading goes on, a termination runs the exit hooks and ends the process. The second
 * case needs a child process, whose memory is lost to the parent, so its hooks leave their traces
 * in a log file.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>

#include "platform/keyboard.h"
#include "../support/scratch_directory.h"
#include "test_support.h"

namespace platform {
namespace {

using SignalTest = testing::PlatformTest;

TEST_F(SignalTest, InterruptIsAnsweredLikeCtrlAltDelAndTheProgramGoesOn) {
  InstallSignalHandlers();
  int notices = 0;
  Keyboard().ctrlAltDelHook = [&] { ++notices; };
  std::raise(SIGINT);
  std::raise(SIGQUIT);
  term().pushKey('a', true);
  EXPECT_EQ(ReadKeyCode(), 'a');
  // Two signals raised before one read may share a notice, so the count is not fixed at 2.
  EXPECT_GE(notices, 1);
  EXPECT_FALSE(TerminationRequested());
}

TEST_F(SignalTest, TerminationRunsTheExitHooksNewestFirstAndEndsWithZero) {
  const test_support::ScratchDirectory scratch("tavrin-signal-", test_support::ScratchDirectory::Mode::Stay);
  const std::string log = (scratch.path() / "log").string();
  // The exit code tells the outcomes apart: 0 if the read ended the process, 7 if it returned and
  // the program went on.
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        AddExitHook([&] { std::ofstream(log, std::ios::app) << "old\n"; });
        int removed = AddExitHook([&] { std::ofstream(log, std::ios::app) << "removed\n"; });
        AddExitHook([&] { std::ofstream(log, std::ios::app) << "new\n"; });
        RemoveExitHook(removed);
        std::raise(SIGTERM);
        term().pushKey('a', true);
        ReadKeyCode();
        std::_Exit(7);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "new\nold\n");
}

}  // namespace
}  // namespace platform
