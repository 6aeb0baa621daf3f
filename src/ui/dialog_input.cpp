/*
 * Packs the next key or mouse press into a DialogInput; without the left button it is a right
 * click.
 */
#include "ui/dialog_input.h"

#include "ui/pointer_wait.h"

namespace ui {

DialogInput ReadDialogInput() {
  DialogInput input;
  PointerPress press;
  if (WaitKeyOrPress(input.key, press)) return input;
  input.kind = press.left ? DialogInput::Kind::LeftClick : DialogInput::Kind::RightClick;
  input.column = press.column;
  input.row = press.row;
  return input;
}

}  // namespace ui
