#include "restore/name_prompt.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace restore {
namespace {

volatile sig_atomic_t breakRequested = 0;

void OnBreak(int) { breakRequested = 1; }

// SIGINT ends the prompt while it is in place; the previous handler (the keyboard lock)
// comes back when the line has been read.
class BreakCatcher {
 public:
  BreakCatcher() {
    breakRequested = 0;
    struct sigaction action {};
    action.sa_handler = OnBreak;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a waiting poll returns at once
    sigaction(SIGINT, &action, &previous_);
  }
  ~BreakCatcher() { sigaction(SIGINT, &previous_, nullptr); }
  BreakCatcher(const BreakCatcher&) = delete;
  BreakCatcher& operator=(const BreakCatcher&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

std::optional<std::string> ReadNameLine(int fd, const std::function<void()>& ready,
                                        const std::function<void()>& idle) {
  BreakCatcher catcher;
  if (ready) ready();
  std::string utf8;
  for (;;) {
    if (breakRequested) return std::nullopt;
    if (idle) idle();
    pollfd waiting{fd, POLLIN, 0};
    // The timeout bounds how late a signal that slipped in before poll is noticed.
    const int ready = poll(&waiting, 1, 100);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    char byte;
    const ssize_t got = read(fd, &byte, 1);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    if (got == 0 || byte == '\n') break;
    // A runaway line without an end must not grow without bound.
    if (utf8.size() < MaxNameLength * 4) utf8.push_back(byte);
  }
  if (breakRequested) return std::nullopt;
  if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
  std::string name = platform::Utf8ToCp437(utf8);
  if (name.size() > MaxNameLength) name.resize(MaxNameLength);
  return name;
}

}  // namespace restore
