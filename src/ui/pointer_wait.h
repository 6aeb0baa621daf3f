#pragma once
// Waiting for a key or a mouse press in the dialogs that test clicks against screen cells.

#include <cstdint>

namespace ui {

struct PointerPress {
  int column = 0, row = 0;
  bool left = false, right = false;
};

// While it lives, a mouse that works as cursor keys (key emulation) works as a pointer, so
// that a dialog waiting for a click sees where the user clicked.
class PointerWhileWaiting {
 public:
  PointerWhileWaiting();
  ~PointerWhileWaiting();
  PointerWhileWaiting(const PointerWhileWaiting&) = delete;
  PointerWhileWaiting& operator=(const PointerWhileWaiting&) = delete;

 private:
  bool switched_ = false;
};

// Reads a key (true) or returns a button press (false). Without a mouse it is ReadKeyCode.
// With one (also while it works as cursor keys), the pointer is shown while waiting; a
// button already held counts as a press only when acceptHeld is set (for marks that repeat
// while held).
bool WaitKeyOrPress(std::uint8_t& key, PointerPress& press, bool acceptHeld = false);
// A dialog that ended on a press waits for the release: a button still held would reach the
// next reader of keys as a click of its own (a new line in the editor).
void WaitForButtonsUp();
// Waits the given milliseconds; true when both buttons are up then.
bool ButtonsReleasedAfter(int milliseconds);

}  // namespace ui
