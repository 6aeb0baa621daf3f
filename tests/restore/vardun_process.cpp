/*
 * Starts the program as a child with pipes on its standard input and output and gathers what it
 * writes until the output ends or 60 seconds are over. The order is fixed: wait for the prompt
 * text, run the callback, write the input, drain the output, reap the child. Both reading loops
 * share one deadline.
 */
#include "vardun_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace restore_test {
namespace {

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

// Reads what is there within the timeout; false at end of output.
bool ReadSome(int fd, std::string& into, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  // A timeout or an interrupted poll is not the end of the output; the caller's loop checks its
  // deadline and asks again.
  if (ready <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::string VardunBinary() { return std::string(TAVRIN_BINARY_DIR) + "/vardun"; }

VardunRun RunVardun(const VardunOptions& options) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The child must not keep in[1], or it would hold its own input open and never see the end of
    // it.
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(120);
    if (options.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::string binary = VardunBinary();
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; 120 and 121 tell a failed chdir from a failed start.
    _exit(121);
  }
  close(in[0]);
  // While the parent held this end, reading would never report the end of the output.
  close(out[1]);

  VardunRun run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool open = true;
  if (!options.waitFor.empty()) {
    while (open && run.output.find(options.waitFor) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      open = ReadSome(out[0], run.output, 100);
    }
    if (options.atPrompt) options.atPrompt(pid);
  }
  // Ignore a closed pipe: the program may end before it reads its input.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  WriteAll(in[1], options.input);
  sigaction(SIGPIPE, &previous, nullptr);
  if (options.closeInput) close(in[1]);
  while (open && std::chrono::steady_clock::now() < deadline) open = ReadSome(out[0], run.output, 100);
  // Still open means the deadline has passed. The kill keeps waitpid from blocking, and the result
  // shows signal 9 with exitCode -1.
  if (open) kill(pid, SIGKILL);
  close(out[0]);
  if (!options.closeInput) close(in[1]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace restore_test
