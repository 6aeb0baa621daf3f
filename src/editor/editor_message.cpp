/*
 * Sends a message to the line store's hook if one is set, and otherwise to a message box on the
 * screen.
 */
#include "editor/editor_message.h"

#include <string>

#include "editor/line_store.h"
#include "ui/message_box.h"

namespace editor {

void ShowEditorMessage(std::string_view text) {
  const LineStore& store = Store();
  if (store.showMessage) {
    store.showMessage(text);
  } else {
    ui::ShowMessage(text);
  }
}

void ShowEditorMessage(std::initializer_list<std::string_view> lines) {
  const LineStore& store = Store();
  if (store.showMessage) {
    std::string joined;
    for (std::string_view line : lines) {
      // The test looks at the text gathered so far, so leading empty lines add no separator: ""
      // and "a" give "a".
      if (!joined.empty()) joined += '\n';
      joined += line;
    }
    store.showMessage(joined);
    return;
  }
  ui::MessageBox& box = ui::GeneralMessageBox();
  int n = 0;
  for (std::string_view line : lines) ui::SetBoxLine(box, n++, line);
  ui::ShowMessage("", box);
}

}  // namespace editor
