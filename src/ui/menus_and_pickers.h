#pragma once
// Start-up of the menus, the file box, the help viewer and the two character pickers.

namespace ui {

// Installs the Ctrl-A hook (ASCII table, active only while a text area is edited) and the
// Ctrl-S hook (special characters), gives the pickers and the help viewer the dialog
// colours and shadow (and keeps them following later changes), and records the start
// directory for the file box. Call once after InitDialogs.
void InitMenusAndPickers();

}  // namespace ui
