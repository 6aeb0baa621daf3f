#pragma once
// Waiting for a key or a mouse press in the dialogs that test clicks against screen cells.

#include <cstdint>

namespace ui {

struct PointerPress {
  int column = 0, row = 0;
  bool left = false, right = false;
};

// Reads a key (true) or returns a button press (false). Without a pointer mouse it is
// ReadKeyCode. With one, the pointer is shown while waiting; a button already held counts
// as a press only when acceptHeld is set (for marks that repeat while held).
bool WaitKeyOrPress(std::uint8_t& key, PointerPress& press, bool acceptHeld = false);
// Waits the given milliseconds; true when both buttons are up then.
bool ButtonsReleasedAfter(int milliseconds);

}  // namespace ui
