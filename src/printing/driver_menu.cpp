/*
 * Runs the driver menu and the two ways of loading a driver, from the list of models or from a
 * file box. The menu loops over its sub-dialogs, which work on the one driver in memory, and
 * reopens the printer output when it ends. DriverSaved links the steps: the editing dialogs clear
 * it, saving from the menu stores its result there, and a warning follows if it is still false at
 * the end.
 */
#include <array>
#include <string>

#include "platform/files.h"
#include "platform/window_toolkit.h"
#include "printing/driver_editor.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/choice_list.h"
#include "ui/dialog_state.h"
#include "ui/file_box.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"
#include "ui/text_area.h"

namespace printing {

namespace {

struct ListedModel {
  // Shown in the list exactly as written here; the driver name below is what gets loaded, without
  // an extension.
  const char* item;
  const char* driver;
};

// The order counts: choice n loads element n - 1, so choice 3 loads "nec". ChooseListedDriver has
// the number of models written into its array size, loop and choice tests, so a new row means
// changing those too.
constexpr ListedModel ListedModels[] = {
    {"|EPSON 9-Nadel    und kompatible (9-Nadel)", "epson9"},
    {"EP|SON 24-Nadel   und kompatible (24-Nadel)", "epson24"},
    {"|NEC P-Serie      z.B. P6, P7, P9, P60 usw.", "nec"},
    {"S|TAR Nadeldrucker", "star"},
    {"|IBM Proprinter   mit Epson Zeichensatz", "proprint"},
    {"|HP LaserJet II   und kompatible", "hpii"},
    {"HP |LaserJet III  und kompatible", "hpiii"},
    {"HP |DeskJet 500   und kompatible", "HPDJ500"},
};

void ShowUnsavedWarning() {
  ShowHintLine("Bitte den Hinweis beachten!", "\xB3 Enter=weiter");
  ui::MessageBox& box = ui::GeneralMessageBox();
  ui::SetBoxLine(box, 0, "Hinweis:");
  ui::SetBoxLine(box, 1, std::string(8, '\xC4'));
  ui::SetBoxLine(box, 2,
                 "Die \x8Enderungen, die Sie eben an dem Druckertreiber vorgenommen haben,");
  ui::SetBoxLine(box, 3,
                 "sind noch nicht gespeichert und somit beim n\x84"
                 "chsten Programmstart nicht");
  ui::SetBoxLine(box, 4,
                 "mehr verf\x81gbar! Wenn Sie die Einstellungen beibehalten m\x94"
                 "chten, sollten");
  ui::SetBoxLine(box, 5,
                 "Sie den Druckertreiber mit der Funktion \"Druckertreiber speichern\" sichern!");
  ui::SetBoxLine(box, 6, "");
  ui::ShowMessage("", box);
}

void SaveFromMenu() {
  ShowHintLine(
      "M\x94"
      "chten Sie den modifizierten Druckertreiber jetzt speichern?",
      "\xB3 ESC=Abbruch");
  // The question and the save use this one copy of the name, so the file named to the user is the
  // one written.
  const std::string name = Driver().DriverName.str();
  const int answer = ui::AskYesNoBack("Druckertreiber in \"" + name + ".PRN\"speichern?");
  if (answer == 1 && ui::DialogExit() == ui::ExitConfirmed) {
    // A failed save leaves the flag false, and the warning still appears when the menu ends.
    DriverEditor().DriverSaved = SavePrinterDriver(name);
  }
}

}  // namespace

DriverEditorState& DriverEditor() {
  static DriverEditorState state;
  return state;
}

// Sets DriverSaved back to true, which also drops a warning that is still due.
void ResetDriverEditor() { DriverEditor() = DriverEditorState{}; }

void ChooseDriverFile() {
  ShowHintLine("W\x84hlen Sie einen Druckertreiber aus!", "\xB3 ESC=Abbruch");
  const std::string chosen = ui::FileBox("*.PRN");
  if (!ui::IsEscMarker(chosen)) {
    const std::string name = platform::StripExtension(chosen);
    // The driver's name has room for 8 characters: a longer file name cut to 8 would load
    // another driver, or none without a word.
    if (name.size() > 8) {
      ui::ShowMessage("Der Name des Druckertreibers ist l\x84nger als 8 Zeichen!");
    } else {
      LoadPrinterDriver(name);
    }
  } else {
    ui::MessageBox& box = ui::GeneralMessageBox();
    const char* advice[] = {
        "Wenn Sie auf Anhieb Ihr Druckermodell nicht gefunden haben,",
        "wird Ihr Druckermodell h\x94"
        "chstwahrscheinlich kompatibel zu",
        "einem der vorhandenen Druckertreiber sein. Bitte schauen Sie",
        "im Ihrem Druckerhandbuch nach, zu welchem Standard Ihr Drucker",
        "kompatibel ist und w\x84hlen Sie dann entsprechend Ihren Drucker-",
        "treiber aus. Nadeldrucker sind i.d.R. zu den Epson Druckern",
        "kompatibel. Laserdrucker zu dem HP LaserJet II.",
    };
    ui::SetBoxLine(box, 0,
                   "* Sie haben bei der Druckerauswahl ESC gedr\x81"
                   "ckt! *");
    ui::SetBoxLine(box, 1, " ");
    int n = 2;
    for (const char* line : advice) ui::SetBoxLine(box, n++, platform::PadRight(line, 63));
    ui::SetBoxLine(box, n, "");
    ui::ShowMessage("", box);
  }
  // Reached after a load, a refused name and ESC alike, and only once the load has run.
  ui::ReturnToStartDirectory();
}

void ChooseListedDriver() {
  ShowHintLine("Bitte w\x84hlen Sie einen Druckertreiber aus!", "\xB3 ESC=Abbruch");
  std::array<std::string, 10> items;
  for (std::size_t i = 0; i < 8; ++i) items[i] = ListedModels[i].item;
  items[8] = "-";
  items[9] = "Ande|rer Druckertreiber...";
  const int choice = ui::ChoiceList(items);
  // Choices count from 1 and include the separator: it is number 9, which the range test below
  // turns away, and the file box is number 10.
  if (choice == 10) {
    ChooseDriverFile();
    return;
  }
  if (choice < 1 || choice > 8) return;
  if (LoadPrinterDriver(ListedModels[choice - 1].driver)) {
    // Must come before the save, or the file would keep the character table it was loaded with.
    CharacterSetChoice();
    // The chosen character set belongs to the driver file at once.
    SavePrinterDriver(Driver().DriverName.str());
  } else {
    ui::ShowMessage("Druckertreiber nicht gefunden!");
  }
}

void DriverMenu(std::string_view /*name*/) {
  ui::TextAreaOptions& options = ui::TheTextArea().options;
  // Put back after the loop. The loop is left only by its break, so a return added inside would
  // skip that and the reopening of the output.
  const bool previousEdgeLeave = options.edgeLeave;
  options.edgeLeave = true;
  if (Driver().DriverName.view().empty()) ResetPrinterDriver();

  for (;;) {
    ShowHintLine(
        "Bitte w\x84hlen Sie, welchen Teil des Treibers Sie \x84ndern m\x94"
        "chten!",
        "\xB3 ESC=Ende");
    // Built anew on each round, because the third item shows the driver's name and a sub-dialog
    // may have loaded another driver.
    std::array<std::string, 8> items = {
        "Zur\x81"
        "ck" +
            std::string(32, ' ') + "[ESC]",
        "-",
        "Druckertreiber w\x84hlen...         " +
            platform::UpperCaseGerman(Driver().DriverName.view()),
        "Einstellungen f\x81r Papiergr\x94\xE1"
        "e \x84ndern...",
        "Steuerzeichen f\x81r Schriftformen \x84ndern...",
        "Zeichensatztabelle festlegen oder \x84ndern...",
        "-",
        "Druckertreiber speichern...",
    };
    // Switched on for this list alone; the list of models opened from here runs with it off again.
    ui::RememberChoice() = true;
    const int choice = ui::ChoiceList(items);
    ui::RememberChoice() = false;
    if (choice == 0 || choice == 1) break;
    switch (choice) {
      case 3:
        ChooseListedDriver();
        break;
      case 4:
        PrinterSetupForm();
        break;
      case 5:
        ControlCodeEditor();
        break;
      case 6:
        CharacterSetChoice();
        break;
      case 8:
        SaveFromMenu();
        break;
      default:
        break;
    }
    // Counts as a change even if the user left the dialog without altering anything. Saving is
    // choice 8 and stays outside the range, so its result is not overwritten.
    if (choice >= 4 && choice <= 6) DriverEditor().DriverSaved = false;
  }

  // Waits until the loop is over, when the driver holds its final settings.
  OpenPrinterOutput();
  options.edgeLeave = previousEdgeLeave;
  // The flag is not cleared by the warning, so opening and leaving the menu again without saving
  // repeats it.
  if (!DriverEditor().DriverSaved) ShowUnsavedWarning();
}

}  // namespace printing
