#include "restore/deferred_terminal.h"

#include <unistd.h>

#include "platform/key_codes.h"
#include "platform/process.h"

namespace restore {

DeferredTerminal::DeferredTerminal(std::function<void()> beforeStart)
    : beforeStart_(std::move(beforeStart)) {}

bool DeferredTerminal::takeOver() {
  if (tried_) return false;
  tried_ = true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  if (beforeStart_) beforeStart_();
  // StartTerminal installs the real terminal, which destroys this object; nothing of it
  // may be used after a successful start.
  return platform::StartTerminal();
}

void DeferredTerminal::present(const platform::CellScreen& screen) {
  if (takeOver()) {
    platform::ActiveTerminal().present(screen);
  }
}

bool DeferredTerminal::waitInput(int timeoutMs, platform::InputEvent& event) {
  if (takeOver()) return platform::ActiveTerminal().waitInput(timeoutMs, event);
  // Polls (timeout 0) find nothing, so emptying the keyboard buffer ends.
  if (timeoutMs <= 0) return false;
  event = platform::InputEvent{};
  event.key = platform::keys::Escape;
  return true;
}

void DeferredTerminal::beep() {
  if (takeOver()) {
    platform::ActiveTerminal().beep();
  }
}

void InstallDeferredTerminal(std::function<void()> beforeStart) {
  platform::InstallTerminal(std::make_unique<DeferredTerminal>(std::move(beforeStart)));
}

}  // namespace restore
