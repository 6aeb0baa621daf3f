/*
 * Holds the one backend in use, creates a headless one on demand, and supplies the default steady
 * clock.
 */
#include "platform/terminal.h"

#include <chrono>

#include "platform/headless_terminal.h"

namespace platform {

std::int64_t Terminal::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::unique_ptr<Terminal>& Installed() {
  static std::unique_ptr<Terminal> terminal;
  return terminal;
}
}  // namespace

Terminal& ActiveTerminal() {
  auto& terminal = Installed();
  if (!terminal) terminal = std::make_unique<HeadlessTerminal>();
  return *terminal;
}

// Destroys the previous backend, so references from ActiveTerminal must not be kept across this
// call. After a null, the next use creates a headless one.
void InstallTerminal(std::unique_ptr<Terminal> terminal) { Installed() = std::move(terminal); }

}  // namespace platform
