#include "ui/ctrl_alt_del_notice.h"

#include "platform/keyboard.h"
#include "ui/text_box.h"

namespace ui {

void ShowCtrlAltDelNotice() {
  // The key reader may run this while a dialog waits, even while the plain box itself is
  // open: a copy of its look keeps the caller's box and lines untouched.
  static bool showing = false;
  if (showing) return;
  showing = true;
  const TextBox& plain = PlainBox();
  TextBox notice;
  notice.foreground = plain.foreground;
  notice.background = plain.background;
  notice.frame = plain.frame;
  notice.shadow = plain.shadow;
  notice.indent = plain.indent;
  notice.centre = plain.centre;
  notice.closeBox = false;
  SetBoxLine(notice, 0, "Reset nicht zul\x84ssig!     Strg-Alt-Entf gesperrt.");
  SetBoxLine(notice, 1, "Um Datenverluste zu vermeiden bitte nicht Booten.");
  SetBoxLine(notice, 2, "Beenden Sie das Programm bitte auf korrektem Weg.");
  notice.Show();
  platform::Delay(CtrlAltDelNoticeMs);
  notice.Close();
  showing = false;
}

}  // namespace ui
