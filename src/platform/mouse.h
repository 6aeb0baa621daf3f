#pragma once
// The mouse as the DOS driver offered it: presence, pointer, position and buttons,
// fed from the terminal's mouse reports.

namespace platform {

struct MouseState {
  bool present = false;
  bool pointerMode = false;   // pointer shown and clicks tested against cells
  int sensitivity = 1;        // columns to move sideways before a move key is produced
  bool pointerVisible = false;
  int column = 1, row = 1;
  bool left = false, right = false;
};

MouseState& Mouse();
// Detects the mouse of the active terminal; pointer mode on when there is one, pointer at 1, 1.
void InitMouse();

// Reads pending terminal events into the mouse state (keys stay queued).
void PollMouse();
bool MouseClickIn(int column, int row, int width, bool waitForRelease);
void ShowPointer();
void HidePointer();
void MovePointer(int column, int row);

}  // namespace platform
