#pragma once
// Shared by the key reader and the mouse: input taken from the terminal is kept here.
// Key events wait in a queue; mouse reports go straight into the mouse state.

#include <cstdint>
#include <deque>

#include "platform/terminal.h"

namespace platform::detail {

struct InputQueueState {
  std::deque<InputEvent> keys;
  std::int64_t lastInputMs = 0;
  // Where the terminal last reported the pointer: a real terminal reports the user's
  // pointer, so the key-emulation mode follows its motion relatively.
  bool haveReport = false;
  int reportColumn = 0, reportRow = 0;
};

InputQueueState& InputQueue();
void ResetInputQueue();

// Takes at most one event from the terminal, waiting up to timeoutMs. Keys are queued,
// mouse reports update the mouse state. True when an event came; `buttonPressed` tells
// whether it was a mouse button going down.
bool PumpInput(int timeoutMs, bool* buttonPressed = nullptr);
// Takes every event that is already there, stopping after a button press so that a
// quick click is seen before its release.
void PumpPending();

void RunTickHooks();
bool ScreenSaverRunning();
std::int64_t NowMs();

}  // namespace platform::detail
