#include "ui/message_box.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_input.h"
#include "ui/dialog_state.h"

namespace ui {

MessageBox::MessageBox() {
  indent = 1;
  centre = true;
  title.clear();
}

int MessageBox::LayoutHeight() const { return LineCount() + 2; }
int MessageBox::LayoutWidth() const { return LongestLine() + 2 * indent; }

MessageBox& GeneralMessageBox() {
  static MessageBox box;
  return box;
}

MessageBox& DiskErrorBox() {
  static MessageBox box;
  return box;
}

void FillDiskErrorBox(MessageBox& box) {
  // The four middle lines are 32 characters each so that they line up when centred.
  static const char* const lines[] = {
      "ACHTUNG: Fehler beim Zugriff auf Disk/Platte",
      " ",
      "o Diskette ist schreibgesch\x81tzt ",
      "o Diskette / Platte ist voll    ",
      "o Laufwerk ist nicht geschlossen",
      "o Diskette / Platte ist defekt  ",
      " ",
      "Fehler beheben und noch einmal versuchen",
  };
  for (int i = 0; i < 8; ++i) SetBoxLine(box, i, lines[i]);
}

void ShowMessage(std::string_view text, MessageBox& box) {
  if (!text.empty()) SetBoxLine(box, 0, text);
  box.Show();
  platform::WriteAt(box.ButtonColumn(), box.ButtonRow(), platform::MakeAttr(15, 0), " OK ");
  // With a mouse only " OK " and the close mark answer a click, also while the mouse
  // otherwise works as cursor keys.
  if (!platform::Mouse().present) {
    platform::WaitKeyOrClick();
  } else {
    for (;;) {
      DialogInput input = ReadDialogInput();
      if (input.kind == DialogInput::Kind::Key) break;
      if (input.kind != DialogInput::Kind::LeftClick) continue;
      bool onButton = input.row == box.ButtonRow() && input.column >= box.ButtonColumn() &&
                      input.column < box.ButtonColumn() + 4;
      if (onButton || OnCloseMark(input.column, input.row)) break;
    }
  }
  platform::FlushKeyboard();
  box.Close();
}

}  // namespace ui
