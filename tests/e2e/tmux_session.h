#pragma once
// A tmux server of its own (unique socket) running one program in an 80 x 25 pane inside a
// temporary directory; keys go in with send-keys, the screen comes back with capture-pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
  } else if (status) {
    *status = -1;
  }
  return output;
}

inline bool TmuxAvailable() {
  int status = 0;
  RunCommand("tmux -V >/dev/null 2>&1", &status);
  return status == 0;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TmuxSession {
 public:
  TmuxSession() {
    char dir[] = "/tmp/tavrin-e2e-XXXXXX";
    if (mkdtemp(dir)) dir_ = dir;
    static int counter = 0;
    socket_ = "tavrin-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  }
  ~TmuxSession() {
    Tmux("kill-server");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::filesystem::path& dir() const { return dir_; }

  // Starts the shell command in the pane, inside the temporary directory.
  bool Start(const std::string& shellCommand, const std::string& environment = "") {
    int status = 0;
    Tmux("new-session -d -x 80 -y 25 -c " + Quote(dir_.string()) + " " +
             Quote("env " + environment + " sh -c " + Quote(shellCommand)),
         &status);
    return status == 0;
  }

  std::string Tmux(const std::string& arguments, int* status = nullptr) const {
    return RunCommand("tmux -L " + socket_ + " " + arguments + " 2>/dev/null", status);
  }
  // Text typed literally (UTF-8).
  void Type(const std::string& utf8) const { Tmux("send-keys -l " + Quote(utf8)); }
  // Named keys such as "Enter", "Left", "Escape x".
  void Keys(const std::string& names) const { Tmux("send-keys " + names); }
  std::string Screen() const { return Tmux("capture-pane -p"); }
  std::string Row(int row) const {
    std::istringstream lines(Screen());
    std::string line;
    for (int r = 1; std::getline(lines, line); ++r)
      if (r == row) return line;
    return {};
  }

  // Polls until the screen shows the text (or about ten seconds have passed).
  bool WaitForScreen(const std::string& utf8) const {
    for (int i = 0; i < 200; ++i) {
      if (Screen().find(utf8) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitForFile(const std::string& name) const {
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(dir_ / name) && !ReadFile(dir_ / name).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::filesystem::path dir_;
  std::string socket_;
};

}  // namespace e2e
