/*
 * Asks for one line of text in a centred box, and reads small unsigned numbers directly at the
 * cursor. Both ways end in EditField: InputLine wraps it with showing and closing the box, and
 * NumberField turns the digits into a number and redraws it. The field colours and UpDownExits are
 * shared settings, so InputLine changes them only for the duration of the call.
 */
#include "ui/input_line.h"

#include <algorithm>
#include <string>

#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"

namespace ui {

InputLineBox::InputLineBox() {
  indent = 1;
  centre = true;
}

int InputLineBox::LayoutHeight() const { return LineCount() + 2; }
int InputLineBox::LayoutWidth() const {
  // A prompt of 20 characters with indent 1 needs 22 columns, a mask of 30 needs 32, so the box is
  // 32 wide.
  return std::max(LongestLine() + 2 * indent, static_cast<int>(mask.size()) + 2);
}

int InputLineBox::FieldColumn() const { return x1 + 1 + std::max(0, (w_ - static_cast<int>(mask.size())) / 2); }

InputLineBox& TheInputLine() {
  static InputLineBox box;
  return box;
}

void InputLine(std::string_view prompt, std::string_view mask, std::string& value, int maxLength,
               InputLineBox& box) {
  // EditField writes the edited text back even after a cancel; this copy undoes that.
  std::string kept = value;
  // The field must fit inside the box.
  box.mask = std::string(mask.substr(0, 76));
  SetFieldColours(box.fieldForeground, box.fieldBackground);
  SetBoxLine(box, 0, prompt);
  box.Show();
  // EditField starts at the cursor, and the field position depends on the box's corners, so the
  // box is shown first.
  platform::GotoXY(box.FieldColumn(), box.FieldRow());
  bool upDown = UpDownExits();
  UpDownExits() = false;
  EditField(box.mask, value, maxLength);
  UpDownExits() = upDown;
  if (DialogExit() == ExitCancelled) value = kept;
  box.Close();
  RestoreFieldColours();
}

std::string AskLine(std::string_view prompt, std::string_view mask) {
  std::string value;
  InputLine(prompt, mask, value, 255);
  return value;
}

namespace {

std::uint16_t NumberField(std::string start, int width) {
  std::string mask(static_cast<std::size_t>(width), '9');
  int column = platform::CursorColumn(), row = platform::CursorRow();
  EditField(mask, start, width);
  long number = 0;
  bool valid = !start.empty();
  for (char c : start) {
    if (c < '0' || c > '9') {
      valid = false;
      break;
    }
    number = number * 10 + (c - '0');
  }
  // An empty field or a blank between the digits gives 0.
  if (!valid || number > 65535) number = 0;
  platform::WriteAt(column, row, FieldAttr(), platform::PadLeft(std::to_string(number), width));
  return static_cast<std::uint16_t>(number);
}

}  // namespace

std::uint16_t InputWord(int width) {
  // Five digits could exceed 65535, so such widths are refused.
  if (width >= 5) {
    platform::WriteAt(platform::CursorColumn(), platform::CursorRow(), FieldAttr(), "ACHTUNG: Word-Wert zu Gro\xE1");
    return 0;
  }
  return NumberField(std::string(), std::max(width, 1));
}

std::uint16_t EditWord(std::uint16_t& value, int width) {
  if (width >= 5) {
    platform::WriteAt(platform::CursorColumn(), platform::CursorRow(), FieldAttr(), "ACHTUNG: Word-Wert zu gro\xE1");
    return value;
  }
  width = std::max(width, 1);
  // Zero starts as an empty field. Longer numbers keep their leading digits: 1234 at width 3
  // starts as 123.
  std::string start = value == 0 ? std::string() : std::to_string(value).substr(0, static_cast<std::size_t>(width));
  value = NumberField(start, width);
  return value;
}

}  // namespace ui
