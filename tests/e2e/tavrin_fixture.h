#pragma once
// The real tavrin binary in a tmux pane of its own, with its exit code and the terminal
// settings after it recorded in the session's directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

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
  // Ready once the main menu is up (which the program opens with); ESC then enters the editor.
  // A terminal of more than 25 rows is the pane resized right after the start.
  bool StartTavrin(const std::string& arguments = "", bool enterEditor = true, const std::string& environment = "",
                   int rows = 25) {
    std::ofstream run(session.dir() / "run.sh");
    // The program starts once the terminal has its size, as a user's terminal has it.
    if (rows != 25) run << "while [ \"$(stty size | cut -d' ' -f1)\" != " << rows << " ]; do sleep 0.05; done\n";
    run << "echo $$ > pid\nexec " << Quote(kTavrin) << " " << arguments << "\n";
    run.close();
    if (!session.Start("sh ./run.sh; echo EXIT=$? > exitcode; stty -a > stty.txt; sleep 60", environment) ||
        (rows != 25 && !ResizeTerminal(rows)) || !session.WaitForScreen("[ TAVRIN 2.03 ]"))
      return false;
    if (!enterEditor) return true;
    session.Keys("Escape");
    return WaitFor([&] { return session.Screen().find("[ TAVRIN") == std::string::npos; });
  }
  // Ends the pane and its server and forgets the last run's exit code and terminal settings,
  // so that the same directory can take a new run.
  bool EndPane() {
    session.Tmux("kill-server");
    if (!WaitFor([&] {
          int status = 0;
          session.Tmux("has-session", &status);
          return status != 0;
        }))
      return false;
    std::error_code ignored;
    std::filesystem::remove(session.dir() / "exitcode", ignored);
    std::filesystem::remove(session.dir() / "stty.txt", ignored);
    return true;
  }
  // The same directory, a new run.
  bool RestartTavrin(const std::string& arguments = "", bool enterEditor = true, int rows = 25) {
    return EndPane() && StartTavrin(arguments, enterEditor, "", rows);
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

  // Polls the condition for about ten seconds (polls of 50 ms).
  static bool WaitFor(const std::function<bool()>& condition, int polls = 200) {
    for (int i = 0; i < polls; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }
  // Until the screen row reads exactly the text (trailing blanks are not captured).
  bool WaitForRow(int row, const std::string& utf8) {
    return WaitFor([&] { return session.Row(row) == utf8; });
  }
  // The terminal's cursor, as (column, row) counted from 1.
  std::pair<int, int> Cursor() const {
    const std::string at = session.Tmux("display-message -p '#{cursor_x} #{cursor_y}'");
    int x = -1, y = -1;
    std::sscanf(at.c_str(), "%d %d", &x, &y);
    return {x + 1, y + 1};
  }
  // The pane's size changes as a window of the terminal is resized by the user.
  bool ResizeTerminal(int rows) {
    int status = 0;
    session.Tmux("resize-window -x 80 -y " + std::to_string(rows), &status);
    return status == 0 && WaitFor([&] {
             return session.Tmux("display-message -p '#{pane_height}'") == std::to_string(rows) + "\n";
           });
  }
  // The key, repeated.
  void Repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key + " ";
    session.Keys(keys);
  }
  // Presses the key until the row holding the text shows it highlighted ("►text").
  bool HighlightInList(const std::string& key, const std::string& utf8) {
    for (int i = 0; i < 20; ++i) {
      if (WaitFor([&] { return session.Screen().find("►" + utf8) != std::string::npos; }, 10)) return true;
      session.Keys(key);
    }
    return false;
  }
  std::string File(const std::string& name) const { return ReadFile(session.dir() / name); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(session.dir() / name, std::ios::binary) << bytes;
  }

  TmuxSession session;
};

}  // namespace e2e
