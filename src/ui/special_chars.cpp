/*
 * Shows a two-row grid of characters in a window and returns the one chosen. The selection lives
 * in a static state that outlasts the call, while what is borrowed from the caller, such as the
 * mouse mode, the pointer, the cursor and the info line, is kept on entry and put back on the way
 * out. The key loop redraws the grid on each pass, so a movement key needs to do no more than
 * change the column or row. The keyboard's Ctrl-S hook leads here.
 */
#include "ui/special_chars.h"

#include <string>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_colours.h"
#include "ui/info_line.h"
#include "ui/message_box.h"

namespace ui {

namespace keys = platform::keys;

const std::array<std::uint8_t, 38> SpecialCharTable = {
    132, 148, 131, 147, 133, 149, 160, 162, 134, 237, 142, 153, 143, 129, 145, 150, 146, 151, 137,
    163, 136, 154, 138, 135, 130, 128, 144, 164, 139, 165, 140, 152, 141, 155, 161, 225, 173, 168};

namespace {

// The window's inside starts here; positions below are relative to it, counted from 1.
constexpr int Left = 20, Top = 7, Right = 62, Bottom = 16;
// At adds these to its arguments, so At(1, 1) writes to column 21, row 8, the first cell inside
// the frame.
constexpr int OriginColumn = Left, OriginRow = Top;

const char* const InfoText =
    "Sonderzeichentabelle          \xBA \x18\x19\x1B\x1A Ausw\x84hlen \xB3 Enter \x9A" "bernehmen \xB3 ESC Zur\x81" "ck";

void At(int relativeColumn, int relativeRow, std::uint8_t attr, const std::string& text) {
  platform::WriteAt(OriginColumn + relativeColumn, OriginRow + relativeRow, attr, text);
}

void ShowPickerHelp() {
  MessageBox& box = GeneralMessageBox();
  int n = 0;
  SetBoxLine(box, n++, "Hilfe zur Sonderzeichen-Auswahl");
  SetBoxLine(box, n++, std::string(40, '\xC4'));
  SetBoxLine(box, n++, "\x18\x19\x1B\x1A...: Auswahlbalken bewegen          ");
  SetBoxLine(box, n++, "\x11\xD9.....: Beenden und Zeichen \x81" "bernehmen ");
  SetBoxLine(box, n++, "ESC....: Beenden ohne \x9A" "bernahme         ");
  // An empty text keeps the lines just set.
  ShowMessage("", box);
}

}  // namespace

SpecialCharState& SpecialChars() {
  static SpecialCharState state;
  return state;
}

void ResetSpecialCharState() { SpecialChars() = SpecialCharState{}; }

std::uint8_t PickSpecialChar() {
  SpecialCharState& s = SpecialChars();
  // The loop below reads keys while the Ctrl-S hook is still installed, so pressing it there could
  // otherwise open a second picker.
  if (s.busy) return 0;
  s.busy = true;

  platform::MouseState& mouse = platform::Mouse();
  bool pointerMode = mouse.pointerMode;
  bool pointerVisible = mouse.pointerVisible;
  platform::HidePointer();
  mouse.pointerMode = false;
  platform::CursorShape shape = platform::GetCursorShape();
  int cursorColumn = platform::CursorColumn(), cursorRow = platform::CursorRow();

  PushInfo(InfoText);
  const DialogColours& c = Colours();
  bool colour = platform::IsColourDisplay();
  // Without colours the window is drawn 0 on 7, whatever the dialog colours say.
  int fg = colour ? c.dialogForeground : 0, bg = colour ? c.dialogBackground : 7;
  std::uint8_t normal = platform::MakeAttr(fg, bg);
  std::uint8_t selected = platform::MakeAttr(15, 0);
  std::uint8_t hint = platform::MakeAttr(0, 7);

  platform::WindowSpec window;
  window.left = Left;
  window.top = Top;
  window.right = Right;
  window.bottom = Bottom;
  window.foreground = fg;
  window.background = bg;
  window.frame = 1;
  window.title = "Sonderzeichen";
  window.shadow = c.shadow;
  platform::OpenWindow(window);
  platform::SetCursorShape(platform::CursorShape::Hidden);
  At(3, 7, hint, " Enter = \x9A" "bernehmen ");
  At(25, 7, hint, " ESC = Zur\x81" "ck ");

  bool chosen = false, done = false;
  while (!done) {
    for (int j = 0; j < 2; ++j) {
      // The blank row removes the last bar, whose left edge sticks out before the first character.
      At(2, 2 + 2 * j, normal, std::string(2 * SpecialCharColumns + 2, ' '));
      for (int i = 0; i < SpecialCharColumns; ++i) {
        char ch = static_cast<char>(SpecialCharTable[static_cast<std::size_t>(2 * i + j)]);
        // The bar is three cells wide and starts one column early, so the character keeps its
        // place: that of grid column 3 stands at 9 either way.
        if (i == s.column && j == s.row)
          At(2 * i + 2, 2 + 2 * j, selected, std::string{' ', ch, ' '});
        else
          At(2 * i + 3, 2 + 2 * j, normal, std::string{ch, ' '});
      }
    }
    // The arrow stands outside the grid, above the first row or below the second, and points at
    // the chosen character.
    int pointerRow = s.row == 0 ? 1 : 5;
    At(2 * s.column + 3, pointerRow, normal, s.row == 0 ? "\x19" : "\x18");

    std::uint8_t key = platform::ReadKeyCode();
    // Erased before the key is handled, as the key may change the column it was drawn in.
    At(2 * s.column + 3, pointerRow, normal, " ");
    switch (key) {
      case keys::Tab:
      case keys::Right:
      case keys::MouseRight: if (s.column < SpecialCharColumns - 1) ++s.column; break;
      case keys::Left:
      case keys::MouseLeft: if (s.column > 0) --s.column; break;
      case keys::Down:
      case keys::MouseDown: s.row = 1; break;
      case keys::Up:
      case keys::MouseUp: s.row = 0; break;
      case keys::F1:
        // The help box gets the mouse mode the caller had; the picker needs movement keys again
        // afterwards.
        mouse.pointerMode = pointerMode;
        ShowPickerHelp();
        mouse.pointerMode = false;
        break;
      case keys::Enter:
      case keys::MouseLeftButton:
        chosen = true;
        done = true;
        break;
      case keys::Escape:
      case keys::MouseRightButton: done = true; break;
      default: break;
    }
  }

  PopInfo();
  platform::CloseWindow();
  // Column 3, row 1 is entry 2 * 3 + 1 = 7, the value 162. The 0 for no choice does not occur in
  // the table.
  std::uint8_t result = chosen ? SpecialCharTable[static_cast<std::size_t>(2 * s.column + s.row)] : 0;
  s.busy = false;
  platform::SetCursorShape(shape);
  platform::GotoXY(cursorColumn, cursorRow);
  mouse.pointerMode = pointerMode;
  if (pointerVisible) platform::ShowPointer();
  return result;
}

void InstallCharPicker() { platform::Keyboard().ctrlSHook = [] { return PickSpecialChar(); }; }

}  // namespace ui
