#pragma once
// Ctrl-Alt-Del (here SIGINT and SIGQUIT) does not end the program; this notice says so.

namespace ui {

inline constexpr int CtrlAltDelNoticeMs = 3000;

// Shows the three lines in the plain box for 3 seconds and closes it again.
void ShowCtrlAltDelNotice();

}  // namespace ui
