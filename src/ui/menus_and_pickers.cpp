/*
 * Wires the menus, pickers and help viewer to the keyboard hooks and to the dialog colours, once
 * directly and again through a colour hook.
 */
#include "ui/menus_and_pickers.h"

#include "platform/keyboard.h"
#include "ui/ascii_table.h"
#include "ui/dialog_colours.h"
#include "ui/file_box.h"
#include "ui/help_viewer.h"
#include "ui/pulldown_menu.h"
#include "ui/special_chars.h"

namespace ui {

namespace {
int colourHook = 0;

void FollowDialogSettings() {
  SharedAsciiTable().ApplyColours();
  SetHelpShadow(DialogShadow());
}
}  // namespace

void InitMenusAndPickers() {
  ResetMenus();
  platform::Keyboard().ctrlAHook = [] { return AsciiTableHook(); };
  InstallCharPicker();
  FollowDialogSettings();
  // A repeated call replaces the earlier registration, so FollowDialogSettings does not pile up.
  if (colourHook != 0) RemoveDialogColourHook(colourHook);
  colourHook = AddDialogColourHook(FollowDialogSettings);
  if (StartDirectory().empty()) RecordStartDirectory();
}

}  // namespace ui
