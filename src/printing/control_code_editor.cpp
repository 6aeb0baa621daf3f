/*
 * Lets the user edit the table of printer control entries in a window, one field at a time,
 * straight in the driver held in memory. A loop keeps the position as entry n and a column: 1 is
 * the description, 2 the command, 3 to 11 the nine codes. After each field the exit code from the
 * dialog state decides where to go next. Drawing also corrects a stored CodeCount, so the table is
 * drawn before the first field opens.
 */
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/window_toolkit.h"
#include "printing/driver_editor.h"
#include "printing/printer_driver.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/input_line.h"

namespace printing {

namespace {

// The window's inside begins at column 4, row 3: entry n is on row n + 2.
constexpr int InsideLeft = 4;
constexpr int InsideTop = 3;

int EntryRow(int n) { return InsideTop + n - 1; }
int DescriptionColumn() { return InsideLeft; }
int CommandColumn() { return InsideLeft + 21; }
// Each code takes three digits and a blank: code 1 starts at column 29, code 9 at column 61.
int CodeColumn(int k) { return InsideLeft + 4 * k + 21; }

std::uint8_t TableAttr() {
  return platform::MakeAttr(ui::Colours().dialogForeground, ui::Colours().dialogBackground);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void DrawEntry(int n) {
  ControlEntry& entry = Driver().Entry(n);
  const int row = EntryRow(n);
  // The blanks go first, since a shorter new description would leave the end of the old one
  // standing.
  platform::WriteAt(DescriptionColumn(), row, TableAttr(), std::string(20, ' '));
  platform::WriteAt(DescriptionColumn(), row, TableAttr(), entry.Description.view());
  platform::WriteAt(CommandColumn(), row, TableAttr(), platform::PadRight(entry.Command.view(), 3));
  // This changes the driver itself, not only the display; the steps back in the editor rely on the
  // corrected count.
  if (entry.CodeCount > MaxControlCodes) entry.CodeCount = MaxControlCodes;
  for (int k = 1; k <= MaxControlCodes; ++k) {
    const std::uint8_t code = entry.Codes[k - 1];
    // A code that is set lies within the count, whatever the file said.
    if (code != 0 && k > entry.CodeCount) entry.CodeCount = static_cast<std::uint8_t>(k);
    const bool shown = k <= entry.CodeCount || code != 0;
    platform::WriteAt(CodeColumn(k), row, TableAttr(),
                      shown ? platform::NumberText(code, 3) : "   ");
  }
}

void DrawTable() {
  for (int n = 1; n <= ControlEntryCount; ++n) DrawEntry(n);
}

void ShowCodeHint() {
  ShowHintLine("F\x81r eine \"0\" geben Sie \"256\" ein. \"999\" l\x94scht ab der akt. Pos.",
               "\xB3 ESC=Beenden");
}

}  // namespace

void ControlCodeEditor() {
  platform::WindowSpec windowSpec;
  windowSpec.left = 3;
  windowSpec.top = 2;
  windowSpec.right = 69;
  windowSpec.bottom = 24;
  windowSpec.foreground = ui::Colours().dialogForeground;
  windowSpec.background = ui::Colours().dialogBackground;
  windowSpec.frame = 1;
  windowSpec.shadow = ui::DialogShadow();
  windowSpec.title =
      "M/ Steuercodetabelle " + platform::UpperCaseGerman(Driver().DriverName.view()) + " ";
  platform::OpenWindow(windowSpec);
  DrawTable();

  int n = 1, column = 1;
  while (n <= ControlEntryCount) {
    ShowHintLine("Erfassung von Steuercodes...", "\xB3 ESC=Beenden");
    ControlEntry& entry = Driver().Entry(n);
    bool finished = false;
    if (column == 1) {
      std::string text = entry.Description.str();
      platform::GotoXY(DescriptionColumn(), EntryRow(n));
      ui::EditTextField(text, 20, 20);
      entry.Description.assign(TrimRight(text));
    } else if (column == 2) {
      std::string text = entry.Command.str();
      platform::GotoXY(CommandColumn(), EntryRow(n));
      ui::EditTextField(text, 3, 3);
      // The field hands back no trailing blanks; ".  " stays as it is when left unchanged.
      if (TrimRight(text) != TrimRight(entry.Command.str())) entry.Command.assign(text);
    } else {
      const int k = column - 2;
      ShowCodeHint();
      std::uint16_t value = entry.Codes[k - 1];
      platform::GotoXY(CodeColumn(k), EntryRow(n));
      ui::EditWord(value, 3);
      // A cancelled code field stores nothing, whereas the two text fields above are written back
      // before the exit code is looked at.
      if (ui::DialogExit() != ui::ExitCancelled) {
        if (value == 0) {
          entry.Codes[k - 1] = 0;
          finished = true;
        } else if (value == 999) {
          // With 999 at k = 4, codes 4 to 9 become zero and CodeCount becomes 3.
          for (int i = k; i <= MaxControlCodes; ++i) entry.Codes[i - 1] = 0;
          entry.CodeCount = static_cast<std::uint8_t>(k - 1);
          finished = true;
        } else {
          // 1..255 is the byte itself; 256..998 stands for a real zero byte.
          entry.Codes[k - 1] = static_cast<std::uint8_t>(value <= 255 ? value : 0);
          if (entry.CodeCount < k) entry.CodeCount = static_cast<std::uint8_t>(k);
        }
      }
    }
    const std::uint8_t exit = ui::DialogExit();
    if (exit == ui::ExitCancelled) break;
    // A closing 0 or 999 goes on to the next entry whichever key ended the field. The whole table
    // is redrawn; after entry 21 the loop ends.
    if (finished) {
      DrawTable();
      ++n;
      column = 1;
      continue;
    }
    DrawEntry(n);
    if (exit == ui::ExitBack) {
      if (column > 1) {
        --column;
      } else if (n > 1) {
        --n;
        // Lands on the last code in use: a count of 3 gives column 5, which is code 3. Without
        // codes it is column 2, the command.
        column = Driver().Entry(n).Count() + 2;
      }
    } else if (exit != ui::ExitForward) {
      // ExitForward changes neither n nor column, so the same field opens again; the remaining
      // exits step on, and past column 11 the next entry begins.
      if (++column > MaxControlCodes + 2) {
        ++n;
        column = 1;
      }
    }
  }
  platform::CloseWindow();
}

}  // namespace printing
