/*
 * Shows a warning box for as long as a PrinterWindow object lives: the constructor fills the lines
 * for its kind and opens the box, and the destructor closes it. The send and status loops
 * therefore remove the window simply by leaving its scope. Only the Status kind changes while
 * open, through ShowStatus.
 */
#include "printing/printer_windows.h"

#include <string>

namespace printing {

namespace {

const std::string Rule47(47, '\xC4');
// As long as the widest Busy line, the one ending in "angeschlossen,", which has 55 characters.
const std::string Rule55(55, '\xC4');

void FillLines(ui::TextBox& box, PrinterWindowKind kind) {
  switch (kind) {
    case PrinterWindowKind::SerialError:
      box.title = "M/ Druckerfehler ";
      ui::SetBoxLine(box, 0, "Am seriellen Port kann nicht gedruckt werden!");
      ui::SetBoxLine(box, 1, "Evtl. ist auch nur der Druckerpuffer voll!");
      ui::SetBoxLine(box, 2, "Bitte warten Sie noch einen Moment...");
      ui::SetBoxLine(box, 3, Rule47);
      ui::SetBoxLine(box, 4, "Fehler beheben oder mit [ESC] abbrechen");
      break;
    case PrinterWindowKind::Busy:
      box.title = "M/ Druckermeldung ";
      ui::SetBoxLine(box, 0, "Auf dem Drucker kann nicht gedruckt werden!");
      ui::SetBoxLine(box, 1, Rule55);
      // The literal is split because a hex escape takes in every hex digit that follows, and the
      // "f" would become part of it.
      ui::SetBoxLine(box, 2,
                     "Ihr Drucker scheint gerade besch\x84"
                     "ftigt zu sein");
      ui::SetBoxLine(box, 3, "und der interne Druckerpuffer ist voll...");
      ui::SetBoxLine(box, 4, "Der Ausdruck wird gleich fortgesetzt...");
      ui::SetBoxLine(box, 5, Rule55);
      ui::SetBoxLine(box, 6,
                     "Wenn der Drucker nicht besch\x84"
                     "ftigt ist,");
      ui::SetBoxLine(box, 7,
                     "pr\x81"
                     "fen Sie bitte, ob der Drucker richtig angeschlossen,");
      ui::SetBoxLine(box, 8, "OnLine geschaltet und Papier eingelegt ist!");
      ui::SetBoxLine(box, 9, Rule55);
      ui::SetBoxLine(box, 10, "Fehler beheben oder mit [ESC] abbrechen");
      break;
    case PrinterWindowKind::Status:
      box.title = "M/ Druckerfehler ";
      ui::SetBoxLine(box, 0, " ");
      // Line index 1 is the place ShowStatus overwrites with the current status.
      ui::SetBoxLine(box, 1, " ");
      ui::SetBoxLine(box, 2, Rule47);
      ui::SetBoxLine(box, 3, "Fehler beheben oder mit [ESC] abbrechen");
      break;
  }
}

}  // namespace

PrinterWindow::PrinterWindow(PrinterWindowKind kind) {
  box_.foreground = 14;
  box_.background = 4;
  box_.frame = 1;
  box_.shadow = true;
  // The retry loops watch the keyboard only, so no close mark that would not work.
  box_.closeBox = false;
  FillLines(box_, kind);
  ui::OpenTextBox("", box_);
}

PrinterWindow::~PrinterWindow() { ui::CloseTextBox(box_); }

void PrinterWindow::ShowStatus(std::uint8_t status) {
  std::string line;
  // Paper is tested first, so 0x28, with both bits set, reports missing paper. A status with
  // neither bit, such as 144, is shown as a number.
  if ((status & 0x20) != 0) {
    line = "\"Drucker hat kein Papier mehr\"";
  } else if ((status & 0x08) != 0) {
    line = "\"Drucker ist Off-Line geschaltet\"";
  } else {
    line = "Fehlernummer: " + std::to_string(status);
  }
  ui::SetBoxLine(box_, 1, line);
  box_.DrawLines();
}

}  // namespace printing
