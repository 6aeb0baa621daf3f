#pragma once
// Runs the vardun binary as a real process in a directory, with the typed name fed through a
// pipe, and collects what it wrote.

#include <sys/types.h>

#include <functional>
#include <string>

namespace restore_test {

struct VardunRun {
  int exitCode = -1;        // -1 when it did not end normally
  int signal = 0;
  std::string output;       // standard output (UTF-8)
};

struct VardunOptions {
  std::string workingDirectory;
  std::string input;                  // written to standard input, then it is closed
  // Before the input is written: waits until the output holds this text, then runs `atPrompt`
  // with the process id (to send signals at the prompt).
  std::string waitFor;
  std::function<void(pid_t)> atPrompt;
  bool closeInput = true;
  long fileSizeLimit = -1;            // RLIMIT_FSIZE for the child, -1 for none
};

VardunRun RunVardun(const VardunOptions& options);

std::string VardunBinary();

}  // namespace restore_test
