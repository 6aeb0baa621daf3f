#pragma once
// The real tavrin binary in a tmux pane of its own, with its exit code and the terminal
// settings after it recorded in the session's directory.

#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace e2e {

inline const std::string kTavrin = std::string(TAVRIN_BINARY_DIR) + "/tavrin";

class TavrinE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux fehlt";
    ASSERT_TRUE(std::filesystem::exists(kTavrin)) << kTavrin;
    ASSERT_FALSE(session.dir().empty());
  }
  // The program under a shell that records its exit code and the terminal settings after it.
  bool StartTavrin(const std::string& arguments = "", bool enterEditor = true) {
    std::ofstream(session.dir() / "run.sh") << "echo $$ > pid\nexec " << Quote(kTavrin) << " " << arguments << "\n";
    if (!session.Start("sh ./run.sh; echo EXIT=$? > exitcode; stty -a > stty.txt; sleep 60") ||
        !session.WaitForScreen("Zeile    1"))
      return false;
    if (!enterEditor) return session.WaitForScreen("[ TAVRIN 2.03 ]");
    // The program opens with its main menu over the text; ESC enters the editor.
    if (session.Screen().find("[ TAVRIN") != std::string::npos) {
      session.Keys("Escape");
      for (int i = 0; i < 100 && session.Screen().find("[ TAVRIN") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return session.Screen().find("[ TAVRIN") == std::string::npos;
  }
  // Alt-X; a question whether to save the changed text is answered with Nein.
  bool QuitWithAltX() {
    session.Keys("Escape x");
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(session.dir() / "exitcode")) return session.WaitForFile("exitcode");
      if (session.Screen().find("WARNUNG") != std::string::npos) session.Type("n");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  pid_t TavrinPid() { return static_cast<pid_t>(std::stol(ReadFile(session.dir() / "pid"))); }

  TmuxSession session;
};

}  // namespace e2e
