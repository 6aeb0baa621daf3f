/*
 * Rebuilds the shared dialog objects from fresh values. Each assignment wipes the earlier fields,
 * so rows, gaps and the like are set after it. The Ctrl-Alt-Del hook goes in last, once the plain
 * box it copies has its colours.
 */
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/choice_bar.h"
#include "ui/ctrl_alt_del_notice.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"

namespace ui {

void InitDialogs() {
  ResetDialogState();

  InfoLine& info = TheInfoLine();
  info = InfoLine{};
  info.row = platform::ScreenRows();

  YesNoBackPrompt() = PromptBox("Ja/Nein/Zur\x81" "ck [ESC]/");
  YesNoPrompt() = PromptBox("Ja/Nein/");
  GeneralMessageBox() = MessageBox{};
  MessageBox& disk = DiskErrorBox();
  disk = MessageBox{};
  FillDiskErrorBox(disk);
  TheInputLine() = InputLineBox{};
  TextBox& plain = PlainBox();
  plain = TextBox{};
  plain.indent = 1;
  plain.centre = true;

  ChoiceBar& search = SearchBar();
  search = ChoiceBar("Weitersuchen/Abbrechen/Drucken/");
  search.column = 1;
  search.row = 25;
  search.gap = 3;
  search.blankRow = true;

  // Has to follow the assignments above, which would put default colours back.
  ApplyDialogColours();
  platform::Keyboard().ctrlAltDelHook = ShowCtrlAltDelNotice;
}

}  // namespace ui
