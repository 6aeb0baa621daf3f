/*
 * Holds the one DialogState that the dialogs share. Close marks form a stack: drawing one pushes
 * it, and clicks are tested against the last entry alone. A box that drew a mark therefore has to
 * pop it on closing.
 */
#include "ui/dialog_state.h"

#include <string>

#include "platform/mouse.h"
#include "platform/window_toolkit.h"

namespace ui {

DialogState& Dialogs() {
  static DialogState state;
  return state;
}

void ResetDialogState() { Dialogs() = DialogState{}; }

std::uint8_t& DialogExit() { return Dialogs().dialogExit; }

bool PointerMouse() {
  const platform::MouseState& mouse = platform::Mouse();
  return mouse.present && mouse.pointerMode;
}

// Without a mouse nothing is pushed, so pop only after true. A mark drawn at column 10 registers
// its middle cell, 11.
bool DrawCloseMark(int column, int row, std::uint8_t attr) {
  if (!platform::Mouse().present) return false;
  platform::WriteAt(column, row, attr, std::string("\xB4\xFE\xC3"));  // ┤■├
  PushCloseMark(column + 1, row);
  return true;
}

void PushCloseMark(int middleColumn, int row) {
  Dialogs().closeMarks.push_back(CloseMarkPlace{middleColumn, row});
}

void PopCloseMark() {
  auto& marks = Dialogs().closeMarks;
  if (!marks.empty()) marks.pop_back();
}

bool OnCloseMark(int column, int row) {
  const auto& marks = Dialogs().closeMarks;
  return !marks.empty() && marks.back().column == column && marks.back().row == row;
}

}  // namespace ui
