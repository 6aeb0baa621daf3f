/*
 * Covers the screen with three bouncing boxes until input arrives, then puts screen, cursor and
 * pointer back. Each step draws the boxes, moves them, and spends about 100 ms presenting the
 * picture while signals and input are served. The running flag spans the whole run and can be
 * queried from outside.
 */
#include <algorithm>
#include <memory>

#include "platform/input_queue.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/window_toolkit.h"

namespace platform {

namespace {
struct ScreenSaverState {
  bool running = false;
};

ScreenSaverState& State() {
  static ScreenSaverState state;
  return state;
}

constexpr int StepMs = 100;
}  // namespace

bool detail::ScreenSaverRunning() { return State().running; }

void RunScreenSaver() {
  // A nested call would save the saver's own picture as the screen to restore.
  if (State().running) return;
  State().running = true;
  CellScreen& s = Screen();
  bool pointerWasVisible = Mouse().pointerVisible;
  HidePointer();
  CursorShape shape = s.cursorShape();
  int cursorColumn = s.cursorColumn(), cursorRow = s.cursorRow();
  auto saved = std::make_unique<CellScreen::Snapshot>();
  s.save(*saved);
  s.setCursorShape(CursorShape::Hidden);

  struct Box { int column, row, dx, dy; std::uint8_t attr; };
  constexpr int Width = 14, Height = 5;
  Box boxes[3] = {{3, 2, 1, 1, MakeAttr(14, 1)}, {30, 9, -1, 1, MakeAttr(15, 4)}, {60, 15, 1, -1, MakeAttr(11, 2)}};
  auto& queue = detail::InputQueue().keys;
  bool done = false;
  while (!done) {
    int rows = s.rows();
    s.clear(0);
    for (Box& b : boxes) {
      // Keeps the whole box visible in a short row mode: with 25 rows its top is at most 21.
      b.row = std::min(b.row, rows - Height + 1);
      DrawFrame(b.column, b.row, b.column + Width - 1, b.row + Height - 1, 2, b.attr);
      for (int r = b.row + 1; r < b.row + Height - 1; ++r)
        s.fill(b.column + 1, r, b.column + Width - 2, r, Cell{' ', b.attr});
      // At column 67 the right edge is 80, so a step of +1 turns into -1 and the box goes to 66.
      if (b.column + b.dx < 1 || b.column + Width - 1 + b.dx > ScreenColumns) b.dx = -b.dx;
      if (b.row + b.dy < 1 || b.row + Height - 1 + b.dy > rows) b.dy = -b.dy;
      b.column += b.dx;
      b.row += b.dy;
    }
    std::int64_t next = detail::NowMs() + StepMs;
    while (!done) {
      PresentScreen();
      HandlePendingSignals();
      // Waits only for the rest of the step, so input that does not end the saver cannot stretch
      // it.
      std::int64_t left = next - detail::NowMs();
      if (left <= 0) break;
      bool pressed = false;
      detail::PumpInput(static_cast<int>(std::min<std::int64_t>(left, StepMs)), &pressed);
      if (pressed || !queue.empty()) done = true;
    }
  }
  // The key that ended the saver must not reach the program as a command.
  FlushKeyboard();
  s.restore(*saved);
  s.setCursor(cursorColumn, cursorRow);
  s.setCursorShape(shape);
  if (pointerWasVisible) ShowPointer();
  detail::InputQueue().lastInputMs = detail::NowMs();
  State().running = false;
}

}  // namespace platform
