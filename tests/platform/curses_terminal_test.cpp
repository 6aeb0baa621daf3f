// The real terminal backend in a real terminal: tmux runs this test program once more as
// a small key echo, the test types into it and reads the screen and the keys back.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/window_toolkit.h"
#include "../support/scratch_directory.h"

namespace platform {
namespace {

// The echo: every key code on its own line of the log, 'q' ends it.
TEST(CursesEcho, Run) {
  // The fixture below sets this variable when it starts the program inside tmux; in an ordinary
  // run the echo is skipped.
  const char* log = std::getenv("TAVRIN_ECHO_LOG");
  if (log == nullptr) GTEST_SKIP() << "only run from CursesTerminal tests";
  InstallSignalHandlers();
  ASSERT_TRUE(StartTerminal());
  std::string logName = log;
  // The line "exit" in the log tells the outer test that the hooks ran. The lambda holds its own
  // copy of the name because it runs after the loop.
  AddExitHook([logName] { std::ofstream(logName, std::ios::app) << "exit\n"; });
  Screen().clear(0x17);
  OpenWindow(WindowSpec{5, 3, 40, 8, 14, 1, 2, Utf8ToCp437("M/Größe"), true});
  WriteAt(7, 5, 0x1F, Utf8ToCp437("Bereit ÄÖÜ ░▒▓"));
  for (;;) {
    std::uint8_t key = ReadKeyCode();
    // The temporary stream is closed at the end of the statement, so the line is in the file
    // before the next key is awaited. A "p" marks a plain key.
    std::ofstream(logName, std::ios::app) << int(key) << (LastKeyWasPlain() ? "p" : "") << "\n";
    if (key == 'q') break;
  }
  ExitProgram(0);
}

// Returns what the command prints. Its exit status is dropped, and a pipe that cannot be opened
// gives the same empty string as a command without output.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class CursesTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before anything is created, so session_ stays empty on a skip and TearDown has no
    // server to stop.
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux missing";
    scratch_.emplace("tavrin-tmux-", test_support::ScratchDirectory::Mode::Stay);
    dir_ = scratch_->path().string();
    log_ = dir_ + "/keys";
    // The process number keeps the names of simultaneous runs apart.
    session_ = "tavrin-platform-" + std::to_string(getpid());
    // The path of this very test binary, which is started a second time inside the pane.
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    // The window of 90 by 30 leaves room around the 80 by 25 screen. The sleep keeps the pane open
    // for a while after the echo has ended.
    std::string command = "tmux -S " + dir_ + "/socket new-session -d -s " + session_ +
                          " -x 90 -y 30 \"env TAVRIN_ECHO_LOG=" + log_ + " " + self +
                          " --gtest_filter=CursesEcho.Run; sleep 30\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Keys may be sent only after the echo has drawn its window.
    ASSERT_TRUE(WaitForScreen("Bereit"));
  }
  void TearDown() override {
    // The server goes first, as its socket lies in the directory that is removed next.
    if (!session_.empty()) Tmux("kill-server");
    scratch_.reset();
  }
  std::string Tmux(const std::string& args) {
    return Shell("tmux -S " + dir_ + "/socket " + args + " 2>/dev/null");
  }
  std::string Screen() { return Tmux("capture-pane -p -t " + session_); }
  // Polls up to 100 times with 50 ms between, so it gives up after roughly five seconds.
  bool WaitForScreen(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::string Log() {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Compares only the tail of the log, so the text must belong to the last thing expected.
  bool WaitForLog(const std::string& ending) {
    for (int i = 0; i < 100; ++i) {
      std::string log = Log();
      if (log.size() >= ending.size() && log.compare(log.size() - ending.size(), ending.size(), ending) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  std::optional<test_support::ScratchDirectory> scratch_;
  std::string dir_, log_, session_;
};

TEST_F(CursesTerminalTest, DrawsCp437AndDeliversRawKeys) {
  std::string screen = Screen();
  EXPECT_NE(screen.find("╔═══"), std::string::npos);
  EXPECT_NE(screen.find("Größe"), std::string::npos);
  EXPECT_NE(screen.find("Bereit ÄÖÜ ░▒▓"), std::string::npos);
  // Ctrl-C, Ctrl-S, Ctrl-Z, Ctrl-V and Ctrl-O are keys here; Enter is 13, Backspace 8.
  Tmux("send-keys -t " + session_ + " a ä C-c C-s C-z C-v C-o Enter BSpace F3 M-F3 C-Left M-x");
  Tmux("send-keys -t " + session_ + " Escape");
  ASSERT_TRUE(WaitForLog("27\n")) << Log();
  // "ä" arrives as its CP437 code 132 and is plain like "a"; control, function and Alt keys carry
  // no "p".
  EXPECT_EQ(Log(), "97p\n132p\n3\n19\n26\n22\n15\n13\n8\n189\n234\n243\n173\n27\n");
  // Sent only after 27 is in the log, because an Escape directly followed by a letter is what a
  // terminal sends for Alt with that letter.
  Tmux("send-keys -t " + session_ + " q");
  ASSERT_TRUE(WaitForLog("exit\n")) << Log();
}

TEST_F(CursesTerminalTest, SmallTerminalShowsTheNotice) {
  Tmux("resize-window -t " + session_ + " -x 60 -y 20");
  EXPECT_TRUE(WaitForScreen("Das Terminalfenster ist zu klein"));
  Tmux("resize-window -t " + session_ + " -x 90 -y 30");
  // The old picture returns without a key being pressed, so resizing is handled while the echo
  // waits for input.
  EXPECT_TRUE(WaitForScreen("Bereit"));
}

TEST_F(CursesTerminalTest, TerminationRunsTheExitHooks) {
  std::string pid = Tmux("list-panes -t " + session_ + " -F '#{pane_pid}'");
  // The pane runs a shell around the program: signal the program itself.
  std::string child = Shell("pgrep -P " + pid.substr(0, pid.find('\n')) + " -f CursesEcho");
  // An empty result would make std::stoi throw; the line end behind the number does not disturb
  // it.
  ASSERT_FALSE(child.empty());
  ASSERT_EQ(kill(std::stoi(child), SIGTERM), 0);
  EXPECT_TRUE(WaitForLog("exit\n")) << Log();
}

}  // namespace
}  // namespace platform
