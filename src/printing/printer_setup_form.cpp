/*
 * Runs the printer setup dialog in two steps: first the driver's name, then four numbers. It edits
 * a copy of the driver's values, so leaving the name step with anything but a confirmed, non-blank
 * name changes nothing. A confirmed name is put into the driver and its file is loaded if there is
 * one, after which the form is filled again from the driver. The numbers are written back when the
 * second step ends, whichever way it ends; no driver file is written here.
 */
#include <cstdint>
#include <string>

#include "platform/window_toolkit.h"
#include "printing/driver_editor.h"
#include "printing/printer_driver.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/input_line.h"

namespace printing {

namespace {

// The form record: the name and four 16-bit values, copied from and back to the driver.
struct SetupForm {
  std::string DriverName;
  // Wider than the driver's bytes because ui::EditWord works on a 16-bit value; PrinterSetupForm
  // narrows them again at the end.
  std::uint16_t Output = 1, LeftMargin = 0, PaperLength = 72, Perforation = 6;
};

// Columns and rows use the same coordinates as the texts of DrawStatic, and width is the number of
// digits.
struct NumberField {
  int column, row, width;
};
constexpr NumberField OutputField{27, 7, 1};
constexpr NumberField MarginField{42, 7, 2};
constexpr NumberField PaperField{46, 12, 2};
constexpr NumberField PerforationField{49, 17, 2};

SetupForm FromDriver() {
  const PrinterDriver& d = Driver();
  return {d.DriverName.str(), d.Output, d.LeftMargin, d.PaperLength, d.Perforation};
}

void DrawStatic() {
  const std::uint8_t attr =
      platform::MakeAttr(ui::Colours().dialogForeground, ui::Colours().dialogBackground);
  const std::string down(1, '\x1F'), up(1, '\x18'), arrowDown(1, '\x19');
  // Top, bottom and inner rows are each 15 characters wide, 1 + 13 + 1, so the edges of a sheet
  // line up.
  const std::string sheetTop = "\xDA" + std::string(13, '\xC4') + "\xBF";
  const std::string sheetBottom = "\xC0" + std::string(13, '\xC4') + "\xD9";
  const std::string side = "\xB3";
  const std::string inside = side + std::string(13, ' ') + side;
  struct Text {
    int column, row;
    std::string text;
  };
  // Blanks in these texts leave room for the input fields. In row 7, 24 characters and five line
  // characters from column 13 reach column 41, so the two blanks at 42 and 43 are the place of
  // MarginField. A field that moves needs its text changed too.
  const Text texts[] = {
      {13, 6, "Druckername.:           Linker Rand"},
      {13, 7,
       "Druckausgabe:           \xC3\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4\xC5" +
           std::string(13, '\xC4') + "\xB4"},
      {27, 8, up},
      {46, 8, "\xC2"},
      {49, 8, sheetTop},
      {13, 9,
       "\xDA" + std::string(13, '\xC4') + "\xD9" + std::string(18, ' ') + side + "  " + inside},
      {13, 10, "\xC3 1. Port 1 (LST1)       Papier- " + side + "  " + inside},
      {13, 11, side + std::string(24, ' ') + "l\x84nge in" + side + "  " + inside},
      {13, 12, "\xC3 2. Port 2 (LST2)       Zeilen:    " + inside},
      {13, 13, side + std::string(32, ' ') + side + "  " + inside},
      {13, 14, "\xC3 3. TXT ohne Steuercodes        " + side + "  " + inside},
      {13, 15, side + std::string(32, ' ') + down + "  " + sheetBottom},
      {13, 16, "\xC3 4. ASC mit  Steuercodes"},
      {50, 16, up},
      {13, 17, side + std::string(38, ' ') + "Perforation"},
      {13, 18, "\xC3 5. Serieller Port 1 (COM1)"},
      {50, 18, arrowDown},
      {13, 19, side + std::string(35, ' ') + sheetTop},
      {13, 20, "\xC0 6. Serieller Port 2 (COM2)        " + inside},
  };
  for (const Text& t : texts) platform::WriteAt(t.column, t.row, attr, t.text);
  // The two sheets are paper: light grey on light grey.
  for (int row = 9; row <= 14; ++row) platform::SetAttributes(50, row, 13, 0x77);
  // The second sheet shows a single inner row; its frame stands at column 49, so the 13 paper
  // cells begin at 50.
  platform::SetAttributes(50, 20, 13, 0x77);
}

void ShowName(const std::string& name) {
  // The underscores wipe a longer name shown before and mark the free places: "LASER" appears as
  // "LASER___".
  platform::WriteAt(27, 6, ui::FieldAttr(), std::string(8, '_'));
  platform::WriteAt(27, 6, ui::FieldAttr(), name.substr(0, 8));
}

void ShowNumber(const NumberField& field, std::uint16_t value) {
  platform::WriteAt(field.column, field.row, ui::FieldAttr(),
                    platform::NumberText(value, field.width));
}

void ShowNumbers(const SetupForm& form) {
  ShowNumber(OutputField, form.Output);
  ShowNumber(MarginField, form.LeftMargin);
  ShowNumber(PaperField, form.PaperLength);
  ShowNumber(PerforationField, form.Perforation);
}

void EditNumber(const NumberField& field, std::uint16_t& value) {
  platform::GotoXY(field.column, field.row);
  ui::EditWord(value, field.width);
  // Written again after editing, so the field shows the stored value in the fixed format of
  // ShowNumber.
  ShowNumber(field, value);
}

}  // namespace

void PrinterSetupForm() {
  SetupForm form = FromDriver();
  platform::WindowSpec windowSpec;
  windowSpec.left = 11;
  windowSpec.top = 5;
  windowSpec.right = 65;
  windowSpec.bottom = 21;
  windowSpec.foreground = ui::Colours().dialogForeground;
  windowSpec.background = ui::Colours().dialogBackground;
  windowSpec.frame = 1;
  windowSpec.shadow = ui::DialogShadow();
  platform::OpenWindow(windowSpec);
  DrawStatic();
  ShowName(form.DriverName);
  ShowNumbers(form);

  ShowHintLine("Bitte geben Sie den Namen des Druckers ein",
               "\xB3 Enter=akt. Drucker \xB3 ESC=Abbruch");
  platform::GotoXY(27, 6);
  ui::EditField("NNNNNNNN", form.DriverName, 8);
  std::string name = form.DriverName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (ui::DialogExit() != ui::ExitConfirmed || name.empty()) {
    platform::CloseWindow();
    return;
  }
  // An existing file of that name replaces the whole driver; otherwise the driver keeps
  // its content under the new name, which is how a driver is copied.
  Driver().DriverName.assign(name.substr(0, 8));
  // The view refers to the record that loading overwrites; this works because LoadPrinterDriver
  // copies the stem out of it first.
  LoadPrinterDriver(Driver().DriverName.view());
  // Read again because a loaded file brings its own numbers and its own DriverName, which may
  // differ from the name typed.
  form = FromDriver();
  ShowName(form.DriverName);
  ShowNumbers(form);

  ShowHintLine(
      "Erfassung des Druckerports und der Papiergr\x94\xE1"
      "e",
      "\xB3 ESC=Ende");
  int field = 0;
  while (field < 4) {
    switch (field) {
      case 0:
        // A port outside 1..6 is asked for again whatever key ended the entry, ESC included, so
        // the exit code read below belongs to a valid number.
        do {
          EditNumber(OutputField, form.Output);
        } while (form.Output < 1 || form.Output > 6);
        break;
      case 1:
        EditNumber(MarginField, form.LeftMargin);
        break;
      case 2:
        EditNumber(PaperField, form.PaperLength);
        break;
      case 3:
        EditNumber(PerforationField, form.Perforation);
        break;
    }
    const std::uint8_t exit = ui::DialogExit();
    // ESC only ends the editing; the values entered so far are still taken over below.
    if (exit == ui::ExitCancelled) break;
    if (exit == ui::ExitBack) {
      // Going back from the first field stays on it.
      field = field > 0 ? field - 1 : 0;
    } else {
      ++field;
    }
  }
  PrinterDriver& driver = Driver();
  // Only the record changes here; PortIndex follows at the next OpenPrinterOutput. Two-digit
  // entries, at most 99, fit the driver's bytes.
  driver.Output = static_cast<std::uint8_t>(form.Output);
  // A paper length of 0 is stored as 1.
  driver.PaperLength = static_cast<std::uint8_t>(form.PaperLength == 0 ? 1 : form.PaperLength);
  driver.LeftMargin = static_cast<std::uint8_t>(form.LeftMargin);
  driver.Perforation = static_cast<std::uint8_t>(form.Perforation);
  platform::CloseWindow();
}

}  // namespace printing
