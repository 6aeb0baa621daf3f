#include "printing/port_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

extern char** environ;

namespace printing {

namespace {

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(int milliseconds) {
  if (milliseconds > 0) ::poll(nullptr, 0, milliseconds);
}

// Processes of earlier jobs that were still running when their job ended.
std::vector<int>& Unreaped() {
  static std::vector<int> pids;
  return pids;
}

void ReapFinished() {
  auto& pids = Unreaped();
  for (std::size_t i = 0; i < pids.size();) {
    int status = 0;
    if (::waitpid(pids[i], &status, WNOHANG) != 0) {
      pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// A command or FIFO reader that has gone takes no more bytes; writing must not kill the program.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
  }
}

}  // namespace

const char* PortVariable(PortKind port) {
  switch (port) {
    case PortKind::Parallel1:
      return "TAVRIN_LST1";
    case PortKind::Parallel2:
      return "TAVRIN_LST2";
    case PortKind::Serial1:
      return "TAVRIN_COM1";
    case PortKind::Serial2:
      return "TAVRIN_COM2";
  }
  return "";
}

const char* PortDefault(PortKind port) {
  switch (port) {
    case PortKind::Parallel1:
      return "/dev/lp0";
    case PortKind::Parallel2:
      return "/dev/lp1";
    case PortKind::Serial1:
      return "/dev/ttyS0";
    case PortKind::Serial2:
      return "/dev/ttyS1";
  }
  return "";
}

std::string PortDestinationText(PortKind port) {
  const char* value = std::getenv(PortVariable(port));
  return value != nullptr && *value != '\0' ? value : PortDefault(port);
}

PortDestination::~PortDestination() { Close(); }

bool PortDestination::EnsureOpen(PortKind port) {
  if (fd_ >= 0 && port == port_) return true;
  Close();
  port_ = port;
  IgnoreBrokenPipes();
  const std::string destination = PortDestinationText(port);
  if (destination[0] == '|') {
    // Starting a command that dies at once again and again would flood the system.
    if (commandBroke_ && MonotonicSeconds() - lastSpawn_ < 1.0) return false;
    commandBroke_ = false;
    lastSpawn_ = MonotonicSeconds();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // The command's own chatter ("request id is ...") must not land on the full-screen display.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const std::string command = destination.substr(1);
    char shell[] = "/bin/sh", dashC[] = "-c";
    char* argv[] = {shell, dashC, const_cast<char*>(command.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (spawned != 0) {
      ::close(fds[1]);
      return false;
    }
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    fd_ = fds[1];
    pid_ = pid;
    isCommand_ = true;
    return true;
  }
  int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_APPEND;
  // A missing device must not turn into a plain file under /dev.
  if (destination.rfind("/dev/", 0) != 0) flags |= O_CREAT;
  fd_ = ::open(destination.c_str(), flags, 0666);
  isCommand_ = false;
  return fd_ >= 0;
}

std::size_t PortDestination::Write(PortKind port, const std::uint8_t* data, std::size_t count,
                                   int timeoutMs) {
  if (count == 0) return 0;
  if (!EnsureOpen(port)) {
    Sleep(std::min(timeoutMs, 100));
    return 0;
  }
  std::size_t done = 0;
  double lastProgress = MonotonicSeconds();
  // Some drivers (the parallel port's among them) have no poll and report "writable" at
  // once; a refusal right after that must wait a little instead of spinning.
  bool refusedAfterReady = false;
  while (done < count) {
    const ssize_t written = ::write(fd_, data + done, count - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      lastProgress = MonotonicSeconds();
      refusedAfterReady = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int left = timeoutMs - static_cast<int>((MonotonicSeconds() - lastProgress) * 1000);
      if (left <= 0) break;  // time-out: the byte was refused
      if (refusedAfterReady) {
        Sleep(std::min(left, 10));
        refusedAfterReady = false;
        continue;
      }
      pollfd wait{fd_, POLLOUT, 0};
      const int ready = ::poll(&wait, 1, left);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      if ((wait.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        commandBroke_ = isCommand_;
        Close();
        break;
      }
      refusedAfterReady = true;
      continue;
    }
    // A broken pipe or a device error: start afresh on the next attempt.
    commandBroke_ = isCommand_;
    Close();
    break;
  }
  return done;
}

std::uint8_t PortDestination::ParallelStatus(PortKind port) {
  constexpr std::uint8_t Ready = 144;
#ifdef LPGETSTATUS
  if (!EnsureOpen(port) || isCommand_) return Ready;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISCHR(info.st_mode)) return Ready;
  int raw = 0;
  if (::ioctl(fd_, LPGETSTATUS, &raw) != 0) return Ready;
  // The port's status register has nError and nAck active low; the BIOS reported them
  // inverted, with its time-out bit 0 and the unused bits 1 and 2 clear.
  return static_cast<std::uint8_t>((raw & 0xF8) ^ 0x48);
#else
  (void)port;
  return Ready;
#endif
}

int PortDestination::Close() {
  ReapFinished();
  int failure = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pid_ > 0) {
    // lp and its kind finish quickly once their input ends; a slow command is not waited for.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 100; ++i) {
      done = ::waitpid(pid_, &status, WNOHANG);
      if (done != 0) break;
      Sleep(20);
    }
    if (done == pid_ && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      failure = WEXITSTATUS(status);
    } else if (done == 0) {
      Unreaped().push_back(pid_);
    }
  }
  pid_ = -1;
  isCommand_ = false;
  return failure;
}

}  // namespace printing
