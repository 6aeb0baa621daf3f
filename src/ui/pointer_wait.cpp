#include "ui/pointer_wait.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/dialog_state.h"

namespace ui {

namespace {
constexpr int PollMs = 20;
}

bool WaitKeyOrPress(std::uint8_t& key, PointerPress& press, bool acceptHeld) {
  if (!PointerMouse()) {
    key = platform::ReadKeyCode();
    return true;
  }
  platform::ShowPointer();
  const platform::MouseState& m = platform::Mouse();
  platform::PollMouse();
  bool wasDown = !acceptHeld && (m.left || m.right);
  for (;;) {
    if (platform::KeyPressed()) {
      key = platform::ReadKeyCode();
      return true;
    }
    platform::PollMouse();
    bool down = m.left || m.right;
    if (down && !wasDown) {
      press = PointerPress{m.column, m.row, m.left, m.right};
      return false;
    }
    wasDown = down;
    platform::Delay(PollMs);
  }
}

bool ButtonsReleasedAfter(int milliseconds) {
  platform::Delay(milliseconds);
  platform::PollMouse();
  return !platform::Mouse().left && !platform::Mouse().right;
}

}  // namespace ui
