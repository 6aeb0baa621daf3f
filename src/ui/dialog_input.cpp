#include "ui/dialog_input.h"

#include "platform/input_queue.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "ui/dialog_state.h"

namespace ui {

namespace {
constexpr int PollSliceMs = 50;
}

DialogInput ReadDialogInput() {
  DialogInput input;
  if (!PointerMouse()) {
    input.key = platform::ReadKeyCode();
    return input;
  }
  // One event at a time, so that every button press is seen where it happened, also when
  // a release and the next press are already waiting.
  for (;;) {
    if (!platform::detail::InputQueue().keys.empty() || platform::Keyboard().activeMacro >= 0) {
      input.key = platform::ReadKeyCode();
      return input;
    }
    platform::PresentScreen();
    platform::detail::RunTickHooks();
    platform::HandlePendingSignals();
    bool pressed = false;
    if (platform::detail::PumpInput(PollSliceMs, &pressed) && pressed) {
      const platform::MouseState& mouse = platform::Mouse();
      input.kind = mouse.left ? DialogInput::Kind::LeftClick : DialogInput::Kind::RightClick;
      input.column = mouse.column;
      input.row = mouse.row;
      return input;
    }
  }
}

}  // namespace ui
