/*
 * Runs the tavrin binary through a shell pipe instead of a tmux pane and checks the exit code and
 * output of calls expected to end by themselves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tmux_session.h"

namespace e2e {
namespace {

const std::string kTavrin = std::string(TAVRIN_BINARY_DIR) + "/tavrin";

struct Result {
  std::string output;
  int exitCode = -1;
};

Result RunTavrin(const std::string& command) {
  Result result;
  int status = 0;
  result.output = RunCommand(command + " </dev/null 2>&1", &status);
  // A run that did not exit normally keeps -1, so it cannot pass for exit code 0.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

TEST(TavrinCommandLine, HelpAndVersionAnswerWithoutTheScreen) {
  const Result version = RunTavrin(Quote(kTavrin) + " --version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "Tavrin  Version 2.03\n");
  const Result help = RunTavrin(Quote(kTavrin) + " --help");
  EXPECT_EQ(help.exitCode, 0);
  // A backward search from position 0 can match only there, which makes this a prefix test.
  EXPECT_EQ(help.output.rfind("Aufruf: tavrin [DATEI] [/NOSTAT]\n", 0), 0u) << help.output;
  EXPECT_EQ(help.output.find("\x1b["), std::string::npos);  // no terminal control
}

TEST(TavrinCommandLine, TooLittleMemoryEndsWithTheMessageAndExitCodeZero) {
  const Result result = RunTavrin("TAVRIN_HEAP=50000 " + Quote(kTavrin));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "\nTavrin  Version 2.03\nNicht gen\xC3\xBCgend freier Speicher vorhanden!\n");
}

}  // namespace
}  // namespace e2e
