#pragma once
// The main menu "[ TAVRIN 2.03 ]" with its submenus "Blockbefehle", "Cursor",
// "Formatieren" and "Brief/Drucker", the control-code menu, and the program's key hook for
// the menus (F1 help topics, Alt-H, Alt-X).
//
// Menu positions live in the configuration (main menu and submenus); moving a menu on the
// screen moves them, and the next program start finds them there.

#include <cstdint>
#include <functional>
#include <string>

namespace editor {

// Help contexts handed to the help viewer with F1.
enum HelpContextNumber : int {
  MainMenuContext = 1,
  BlockMenuContext = 2,
  CursorMenuContext = 3,
  FormatMenuContext = 4,
  LetterMenuContext = 5,
  ControlCodeContext = 6,
};

// What the menu reaches in other subsystems; an empty hook does nothing.
struct MainMenuHooks {
  using Command = std::function<void()>;
  Command printText;             // "Drucken": the text, with its question
  Command runCardModule;         // "Adressenverwaltung"
  Command composeLetterTop;      // "Briefkopf erstellen"
  Command pickAddress;           // "Adresse auswählen"
  Command printCardLetters;      // "KELMO Serienbriefe"
  Command defineDataFile;        // "Datendatei definieren"
  Command printDataFileLetters;  // "Serienbriefe drucken"
  Command chooseDriverFile;      // "drucker Wählen"
  Command driverMenu;            // "druckerCodes anpassen"
  Command loadLetterhead;        // "briefkopf laden"
  // The driver now in use, which becomes the configured one (default: none).
  std::function<std::string()> currentDriverName;
};

struct MainMenuState {
  std::string mainItems, blockItems, cursorItems, formatItems, letterItems, controlItems;
  int helpContext = MainMenuContext;
  MainMenuHooks hooks;
};

MainMenuState& MainMenu();
void ResetMainMenu();

// Builds the six menu texts (start-up).
void BuildMenuTexts();
// One turn of the main menu, as the main loop calls it.
void RunMainMenu();
// The control-code menu (Alt-S, "steUercodes"): inserts the chosen dot command at the
// cursor. True when one of the 14 codes was chosen.
bool InsertControlCode(bool fromMainMenu = false);
// The help context of the open menu (shared with the card module's menus).
int& HelpContext();
// Installed as the menus' key hook and called by the card module for F1.
void GlobalKeyHook(std::uint8_t& key, int item);

}  // namespace editor
