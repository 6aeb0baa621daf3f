#pragma once
// The printer driver editor: choose a listed model or any *.PRN file, set name, output,
// margin, paper length and perforation, type the control codes of the dot commands, choose
// or edit the character table, and save the driver. Every dialog works on the driver in
// memory; nothing is undone.

#include <string_view>

namespace printing {

struct DriverEditorState {
  // False once a sub-dialog of the driver menu changed the driver; the save result after that.
  bool DriverSaved = true;
};

DriverEditorState& DriverEditor();
void ResetDriverEditor();

// The bottom row with a hint on the left and the key legend ending at column 79.
void ShowHintLine(std::string_view left, std::string_view right);

// "drucker Wählen": the file box with *.PRN, then load.
void ChooseDriverFile();
// The list of delivered models: load, choose the character set, save at once.
void ChooseListedDriver();
// "druckerCodes anpassen": the editor menu (the name plays no part).
void DriverMenu(std::string_view name);

void PrinterSetupForm();
void ControlCodeEditor();
void CharacterSetChoice();
void CharacterTableEditor();

// Overwrites CharTable entries 0 to 254 with predefined set 1 (PC-8), 2 (7 bit with German
// umlauts), 3 (ROMAN-8) or 4 (Windows); entry 255 keeps its value.
void ApplyCharacterSet(int set);

}  // namespace printing
