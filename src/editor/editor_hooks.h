#pragma once
// Seams for the work that plugs into the editor: the commands of the block, search,
// formatting, file and help modules, the main menu, and the start-up and shut-down
// steps of the other subsystems. Each is optional: an empty hook does nothing (or,
// where a value is returned, the default noted).

#include <functional>
#include <string>

namespace editor {

struct PrinterPage {
  int PaperLength = 72;
  int Perforation = 6;
};

struct EditorHooks {
  using Command = std::function<void()>;

  // Commands reached from the key map.
  Command showHelpScreens;      // F1
  Command saveText;             // F2
  Command loadText;             // F3
  Command startTextModule;      // Ctrl-F3
  Command pickList;             // Alt-F3
  Command chooseAsciiChar;      // Ctrl-F5
  Command searchAgain;          // Ctrl-L
  Command search;               // Ctrl-Q F
  Command searchReplace;        // Ctrl-Q A
  Command reformatLine;         // Ctrl-B
  Command formatParagraph;      // Alt-F
  Command markWord;             // Alt-W
  Command markParagraph;        // Alt-M
  Command frameBlock;           // Alt-R
  Command insertControlCode;    // Alt-S
  Command runCardModule;        // Alt-A
  Command blockBegin;           // Ctrl-Q B
  Command blockEnd;             // Ctrl-Q K
  // Ctrl-K block commands: A B C F H K N P R V W X Y Z (D is the editor's own).
  Command blockFill, markBlockBegin, copyBlock, formatBlock, hideBlock, markBlockEnd,
      reformatBlock, printBlock, readBlock, moveBlock, writeBlock, extendBlock, deleteBlock,
      centreBlock;
  // Ctrl-O line formatting: C L M R X.
  Command centreLine, setLeftMargin, formatLine, setRightMargin, toggleJustify;

  // Word wrap when typing reaches the right margin (the formatting module's WrapLine).
  Command wrapLine;

  // The main loop's menu turn; until a menu exists the loop enters the editor directly.
  Command runMainMenu;
  Command resetPrinterAbort;

  // Start-up steps of other subsystems, in the order they run.
  // The modules' set-up in their order: printer output, dialogs (ui::InitDialogs), file box,
  // printer driver defaults, storage, menus, address cards. Without it only the dialogs.
  Command initSubsystems;
  Command setCardDatabaseNames;    // "KELMO", ".KDX"
  Command installMenuKeyHook;      // GlobalKeyHook
  Command clearLetterhead;
  Command readConfiguration;
  Command loadLetterhead;
  Command applyColours;            // hand the colours to dialogs, help viewer, menus
  std::function<bool()> loadPrinterDriver;               // default: true (nothing to load)
  std::function<std::string()> configuredDriverName;     // default: empty
  std::function<void()> loadTextFromCommandLine;         // default: the minimal loader
  Command buildMenuTexts;

  // Shut-down steps. warnIfModified answers whether the program may end (false: go back).
  std::function<bool()> warnIfModified;
  Command writeConfiguration;

  // The current printer driver's page geometry (default 72 and 6).
  std::function<PrinterPage()> printerPage;
};

EditorHooks& Hooks();
void ResetHooks();

// Runs a hook when it is installed.
inline void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace editor
