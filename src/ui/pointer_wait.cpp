#include "ui/pointer_wait.h"

#include <algorithm>

#include "platform/input_queue.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "ui/dialog_state.h"

namespace ui {

namespace {
constexpr int PollMs = 50;
}

PointerWhileWaiting::PointerWhileWaiting() {
  platform::MouseState& m = platform::Mouse();
  if (!m.present || m.pointerMode) return;
  // The key emulation follows the motion only; the dialog needs the place the user points at.
  switched_ = true;
  m.pointerMode = true;
  const auto& queue = platform::detail::InputQueue();
  if (queue.haveReport) platform::MovePointer(queue.reportColumn, queue.reportRow);
}

PointerWhileWaiting::~PointerWhileWaiting() {
  if (!switched_) return;
  platform::MouseState& m = platform::Mouse();
  m.pointerMode = false;
  platform::MovePointer(m.column, m.row);  // takes the drawn pointer off the screen
}

bool WaitKeyOrPress(std::uint8_t& key, PointerPress& press, bool acceptHeld) {
  PointerWhileWaiting pointer;
  if (!PointerMouse()) {
    key = platform::ReadKeyCode();
    return true;
  }
  platform::ShowPointer();
  const platform::MouseState& m = platform::Mouse();
  if (acceptHeld && (m.left || m.right)) {
    press = PointerPress{m.column, m.row, m.left, m.right};
    return false;
  }
  // One event at a time, so that each press is seen where it happened, also when its
  // release and the next press are already waiting.
  for (;;) {
    if (!platform::detail::InputQueue().keys.empty() || platform::Keyboard().activeMacro >= 0) {
      key = platform::ReadKeyCode();
      return true;
    }
    platform::PresentScreen();
    platform::detail::RunTickHooks();
    platform::HandlePendingSignals();
    bool pressed = false;
    if (platform::detail::PumpInput(PollMs, &pressed) && pressed) {
      press = PointerPress{m.column, m.row, m.left, m.right};
      return false;
    }
  }
}

void WaitForButtonsUp() {
  const platform::MouseState& m = platform::Mouse();
  if (!m.present) return;
  // One event at a time: a press that follows the release stays for the next reader.
  // Bounded, so that a lost release report cannot hang the program.
  std::int64_t deadline = platform::detail::NowMs() + 10000;
  while ((m.left || m.right) && platform::detail::NowMs() < deadline) {
    platform::PresentScreen();
    platform::detail::RunTickHooks();
    platform::detail::PumpInput(PollMs);
  }
}

bool ButtonsReleasedAfter(int milliseconds) {
  const platform::MouseState& m = platform::Mouse();
  std::int64_t deadline = platform::detail::NowMs() + std::max(milliseconds, 0);
  // Stops at the release, so that a following press stays queued for the caller.
  while (m.left || m.right) {
    std::int64_t left = deadline - platform::detail::NowMs();
    if (left <= 0) return false;
    platform::PresentScreen();
    platform::detail::RunTickHooks();
    platform::detail::PumpInput(static_cast<int>(std::min<std::int64_t>(left, PollMs)));
  }
  return true;
}

}  // namespace ui
