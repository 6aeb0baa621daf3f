/*
 * Keeps one shared mouse record in step with the terminal's reports and shows its position as a
 * cell pointer. Reports set the place and the buttons, and click tests read them after pumping
 * input. Reports, moves and show or hide calls all end in the same pointer update.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/cell_screen.h"
#include "platform/input_queue.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

MouseState& Mouse() {
  static MouseState state;
  return state;
}

void InitMouse() {
  MouseState& m = Mouse();
  m = MouseState{};
  m.present = ActiveTerminal().hasMouse();
  m.pointerMode = m.present;
  Screen().setPointer(0, 0);
}

namespace {
// Column 0 stands for no pointer, and it is set only if a pointer is still shown.
void UpdatePointerCell() {
  const MouseState& m = Mouse();
  if (m.present && m.pointerVisible && m.pointerMode)
    Screen().setPointer(m.column, m.row);
  else if (Screen().pointerColumn() != 0)
    Screen().setPointer(0, 0);
}
}  // namespace

namespace detail {
void MouseReport(const InputEvent& event) {
  MouseState& m = Mouse();
  auto& queue = InputQueue();
  int column = event.column, row = event.row;
  if (!m.pointerMode && !ActiveTerminal().canWarpPointer()) {
    // Key emulation on a real terminal: follow the motion, not the place.
    if (queue.haveReport) {
      // With the record at column 10 and reports going from 40 to 43, the new column is 13.
      column = m.column + event.column - queue.reportColumn;
      row = m.row + event.row - queue.reportRow;
    } else {
      // The first report has nothing to be measured against, so it only sets the reference.
      column = m.column;
      row = m.row;
    }
  }
  // Stored unclamped, so the next difference starts from the place really reported.
  queue.haveReport = true;
  queue.reportColumn = event.column;
  queue.reportRow = event.row;
  m.column = std::clamp(column, 1, ScreenColumns);
  m.row = std::clamp(row, 1, Screen().rows());
  m.left = event.left;
  m.right = event.right;
  UpdatePointerCell();
}
}  // namespace detail

void PollMouse() { detail::PumpPending(); }

bool MouseClickIn(int column, int row, int width, bool waitForRelease) {
  PollMouse();
  const MouseState& m = Mouse();
  // Column 10 with width 5 accepts 10 to 14.
  if (!m.present || !m.left || m.row != row || m.column < column || m.column >= column + width) return false;
  if (waitForRelease) {
    // Bounded so that a lost release report cannot hang the program.
    std::int64_t deadline = detail::NowMs() + 30000;
    while (Mouse().left && detail::NowMs() < deadline) {
      PresentScreen();
      detail::RunTickHooks();
      detail::PumpInput(50);
    }
  }
  // Also reached when the wait runs out with the button still down.
  return true;
}

void ShowPointer() {
  Mouse().pointerVisible = true;
  UpdatePointerCell();
}

void HidePointer() {
  Mouse().pointerVisible = false;
  UpdatePointerCell();
}

void MovePointer(int column, int row) {
  MouseState& m = Mouse();
  m.column = std::clamp(column, 1, ScreenColumns);
  m.row = std::clamp(row, 1, Screen().rows());
  UpdatePointerCell();
}

}  // namespace platform
