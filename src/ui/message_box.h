#pragma once
// The message box: a text box with an " OK " button that waits for confirmation.

#include <string_view>

#include "ui/text_box.h"

namespace ui {

class MessageBox : public TextBox {
 public:
  MessageBox();
  int LayoutHeight() const override;   // lines + blank row + button row
  int LayoutWidth() const override;
  // Column of " OK " after the box was shown.
  int ButtonColumn() const { return x1 + w_ / 2 - 1; }
  int ButtonRow() const { return y2 - 1; }
};

MessageBox& GeneralMessageBox();
MessageBox& DiskErrorBox();
// Puts the disk error box's eight preset lines back.
void FillDiskErrorBox(MessageBox& box);

// With a text, it replaces all lines; shows the box, waits for a key or the button, closes.
void ShowMessage(std::string_view text, MessageBox& box = GeneralMessageBox());

}  // namespace ui
