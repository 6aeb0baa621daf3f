/*
 * Shows the pull-down menus and turns the chosen item number into an editor command or a hook
 * call. RunMainMenu loops over the main menu. A submenu runner that returns false (the way back)
 * makes it show the main menu again, while true ends the loop so that MainLoop can go on to the
 * editor. Item texts, help context and hooks share one static state, and the texts must be built
 * before a menu runs. Each menu sets the help context before it opens, because GlobalKeyHook reads
 * it when F1 is pressed.
 */
#include "editor/main_menu.h"

#include <initializer_list>

#include "editor/block_commands.h"
#include "editor/configuration.h"
#include "editor/editing_commands.h"
#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/formatting.h"
#include "editor/line_store.h"
#include "editor/pick_list.h"
#include "editor/program.h"
#include "editor/search_replace.h"
#include "editor/text_file.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/window_toolkit.h"
#include "printing/printer_driver.h"
#include "ui/dialog_state.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/pulldown_menu.h"

namespace editor {
namespace {

// Byte 26, the right arrow in code page 437. It is appended after the conversion from UTF-8
// because it already is a code page 437 byte.
constexpr char SubmenuMark = '\x1A';
constexpr const char* NotAvailable = "In dieser Version noch nicht vorhanden!";
constexpr const char* HelpFile = "TAVRIN.HLP";

// Item texts are written here in UTF-8 and turned into code page 437 once.
std::string Items(std::initializer_list<const char*> items, std::initializer_list<int> submenus = {}) {
  // Each item ends with a backslash and the whole text with a zero byte, which counts in the
  // string's length. The submenu numbers start at 1: items "a" and "b" with submenus {2} give a,
  // backslash, b, arrow, backslash, zero byte. The arrow therefore belongs to the item before the
  // separator.
  std::string text;
  int n = 0;
  for (const char* item : items) {
    ++n;
    text += platform::Utf8ToCp437(item);
    for (int s : submenus) {
      if (s == n) text += SubmenuMark;
    }
    text += '\\';
  }
  text += '\0';
  return text;
}

// Reads the exit state shared by all dialogs, so it must be asked right after the menu in question
// and before another dialog can run.
bool Escaped() { return ui::DialogExit() == ui::ExitCancelled; }

// A submenu that closes after one choice. Returns the item, 0 for the way back (the box
// is closed then); a chosen item's command runs while the box is still on the screen, and
// the caller closes it afterwards.
int RunSubmenu(std::string_view title, const std::string& items, int context, int backItem) {
  Configuration& c = Config();
  int selection = 0;
  HelpContext() = context;
  ui::RunPullDownMenu(selection, c.SubmenuColumn, c.SubmenuRow, title, items);
  // The way back closes the box here, and callers return at once on 0 without closing again. For
  // any other item the box stays open and closing it is the caller's duty.
  if (Escaped() || selection == backItem) {
    ui::ClosePullDownMenu();
    return 0;
  }
  return selection;
}

void NotInThisVersion() { ShowEditorMessage(NotAvailable); }

// Items 1 to 14 are commands, 16 is the way back and arrives here as 0, and 15 ("linien zeichnen")
// falls to the default notice. The numbers follow the order of blockItems, so a new item shifts
// the cases and the back item passed to RunSubmenu.
bool RunBlockMenu() {
  switch (RunSubmenu("M,[ Blockbefehle ]", MainMenu().blockItems, BlockMenuContext, 16)) {
    case 0: return false;
    case 1: MarkBlockBegin(); break;
    case 2: MarkBlockEnd(); break;
    case 3: MarkParagraph(); break;
    case 4: ExtendBlock(); break;
    case 5: DeleteBlock(); break;
    case 6: CopyBlock(); break;
    case 7: MoveBlock(); break;
    case 8: FormatBlock(true); break;
    case 9: ReformatBlock(); break;
    case 10: CentreBlock(); break;
    case 11: FrameBlock(); break;
    case 12: HideBlock(); break;
    case 13: ReadBlock(); break;
    case 14: WriteBlock(); break;
    default: NotInThisVersion(); break;
  }
  ui::ClosePullDownMenu();
  return true;
}

bool RunCursorMenu() {
  switch (RunSubmenu("M,[ Cursor ]", MainMenu().cursorItems, CursorMenuContext, 7)) {
    case 0: return false;
    case 1: TextStart(); break;
    case 2: TextEnd(); break;
    case 3: GotoBlockBegin(); break;
    case 4: GotoBlockEnd(); break;
    case 5: SearchCommand(); break;
    case 6: ReplaceText(); break;
    default: break;
  }
  ui::ClosePullDownMenu();
  return true;
}

// Item 7 ("automatik blocksatz") has no case of its own and ends in the notice; item 8 is the way
// back.
bool RunFormatMenu() {
  switch (RunSubmenu("M,[ Formatieren ]", MainMenu().formatItems, FormatMenuContext, 8)) {
    case 0: return false;
    case 1: CentreCursorLine(); break;
    case 2: FormatLine(); break;
    case 3: ReformatLine(); break;
    case 4: FormatParagraph(); break;
    case 5: SetLeftMargin(); break;
    case 6: SetRightMargin(); break;
    default: NotInThisVersion(); break;
  }
  ui::ClosePullDownMenu();
  return true;
}

// Copies the name of the driver in use to the configuration, cut to 8 characters: "MATRIX24LQ"
// becomes "MATRIX24". Without the hook the configured name stays as it is.
void TakeDriverName() {
  const MainMenuHooks& hooks = MainMenu().hooks;
  if (hooks.currentDriverName) Config().DriverName = hooks.currentDriverName().substr(0, 8);
}

// "Brief/Drucker" stays open after its commands until "Zurück" or "Briefkopf erstellen".
bool RunLetterMenu() {
  MainMenuState& m = MainMenu();
  Configuration& c = Config();
  int selection = 0;
  for (;;) {
    // Set again on every pass, since the context is shared and a command run from here may have
    // changed it.
    HelpContext() = LetterMenuContext;
    ui::RunPullDownMenu(selection, c.SubmenuColumn, c.SubmenuRow, "M,[ Brief/Drucker ]", m.letterItems);
    if (Escaped() || selection == 9) {
      ui::ClosePullDownMenu();
      return false;
    }
    // Unlike the other items, this one closes the box before its hook runs, and it leaves the main
    // menu as well, even when the hook is empty.
    if (selection == 1) {
      ui::ClosePullDownMenu();
      if (m.hooks.composeLetterTop) m.hooks.composeLetterTop();
      return true;
    }
    const MainMenuHooks& h = m.hooks;
    // Calling an empty std::function throws, so an unset hook is skipped here.
    auto call = [](const MainMenuHooks::Command& hook) {
      if (hook) hook();
    };
    switch (selection) {
      case 2: call(h.pickAddress); ShowFullStatus(); break;
      case 3: call(h.printCardLetters); break;
      case 4: call(h.defineDataFile); break;
      case 5: call(h.printDataFileLetters); break;
      // The name is fetched after the hook has returned, so that a driver chosen there is the one
      // configured.
      case 6: call(h.chooseDriverFile); TakeDriverName(); break;
      case 7: call(h.driverMenu); TakeDriverName(); break;
      case 8: call(h.loadLetterhead); break;
      default: break;
    }
  }
}

}  // namespace

MainMenuState& MainMenu() {
  static MainMenuState state;
  return state;
}

// Also drops the hooks, which must be installed again. The emptied texts are rebuilt the next time
// RunMainMenu or InsertControlCode runs.
void ResetMainMenu() { MainMenu() = MainMenuState{}; }

int& HelpContext() { return MainMenu().helpContext; }

// The position of an item in its list is the number the switch statements test, so lists and cases
// must change together. The second list of mainItems marks items 9 to 13, the five that open a
// further menu. All six texts are built together, which is why testing one of them for emptiness
// is enough.
void BuildMenuTexts() {
  MainMenuState& m = MainMenu();
  m.mainItems = Items({"Editieren          ", "Laden          (F3)", "Pick-Liste (Alt-F3)",
                       "Speichern      (F2)", "dTp speichern      ", "dtP laden          ",
                       "Drucken            ", "Textbaustein  (^F3)", "Blockbefehle      ",
                       "Cursor            ", "foRmatieren       ", "steUercodes       ",
                       "brIef/Drucker     ", "Neu                ", "Adressenverwaltung ",
                       "Quit          Alt-X"},
                      {9, 10, 11, 12, 13});
  m.blockItems = Items({"beginn markieren    (^kB)", "ende markieren      (^kK)", "absatz markieren  (alt-M)",
                        "erweitern           (^kX)", "löschen             (^kY)", "kopieren            (^kC)",
                        "verschieben         (^kV)", "formatieren         (^kF)", "re-formatieren      (^kN)",
                        "zentrieren          (^kZ)", "umrahmem          (Alt-R)", "block aufheben      (^kH)",
                        "block laden         (^kR)", "block speichern     (^kW)", "linien zeichnen          ",
                        "zurück                ESC"});
  m.cursorItems = Items({"textbeginn    (^qR)", "textende      (^qC)", "blockbeginn   (^qB)",
                         "blockende     (^qK)", "wort suchen   (^qF)", "wort ersetzen (^qA)",
                         "zurück          ESC"});
  m.formatItems = Items({"zeile zentrieren     (^oC)", "zeile formatieren    (^oM)", "zeile reformatieren   (^B)",
                         "absatz formatieren (alt-F)", "linken rand setzen   (^oL)", "rechten rand setzen  (^oR)",
                         "automatik blocksatz       ", "zurück                 ESC"});
  m.letterItems = Items({"Briefkopf erstellen  ", "Adresse auswählen    ", "KELMO Serienbriefe   ",
                         "Datendatei definieren", "Serienbriefe drucken ", "drucker Wählen       ",
                         "druckerCodes anpassen", "briefkopf laden      ", "Zurück            ESC"});
  m.controlItems = Items({"Elite ein          ", "eLite aus          ", "Doppeldruck ein    ",
                          "doppeldruck Aus    ", "Schmalschrift ein  ", "sChmalschrift aus  ",
                          "Fettdruck ein      ", "feTtdruck aus      ", "dOppelte Breite ein",
                          "doPpelte Breite aus", "Kursivschrift ein  ", "kuRsivschrift aus  ",
                          "Unterstreichen ein ", "uNterstreichen aus ", "Zurück          ESC"});
}

void RunMainMenu() {
  MainMenuState& m = MainMenu();
  if (m.mainItems.empty()) BuildMenuTexts();
  Configuration& c = Config();
  // Kept outside the loop, so a return from a submenu hands the menu the item number last chosen.
  int selection = 0;
  bool leave;
  do {
    // Only cases 9 to 13 can set this to false; every other item, with or without a hook behind
    // it, ends the loop.
    leave = true;
    HelpContext() = MainMenuContext;
    ui::RunPullDownMenu(selection, c.MainMenuColumn, c.MainMenuRow,
                        std::string("M,[ TAVRIN ") + ProgramVersion + " ]", m.mainItems);
    // Saved before the switch, because a command may run dialogs that overwrite the exit state.
    const bool escaped = Escaped();
    switch (selection) {
      case 2: LoadCommand(); break;
      case 3: PickListCommand(); break;
      case 4: SaveAsCommand(); break;
      case 5: SaveDtpCommand(); break;
      case 6: LoadDtpCommand(); break;
      case 7: if (m.hooks.printText) m.hooks.printText(); break;
      case 8: StartTextModule(); break;
      case 9: leave = RunBlockMenu(); break;
      case 10: leave = RunCursorMenu(); break;
      case 11: leave = RunFormatMenu(); break;
      case 12: leave = InsertControlCode(true); break;
      case 13: leave = RunLetterMenu(); break;
      case 14: NewText(); break;
      case 15: if (m.hooks.runCardModule) m.hooks.runCardModule(); break;
      // Item 16 reached by Esc does not quit: the loop ends and the editor is entered instead.
      case 16: if (!escaped) Editor().QuitRequested = true; break;
      default: break;  // "Editieren": the editor is entered
    }
  } while (!leave);
  ui::ClosePullDownMenu();
}

// The result tells whether a code was chosen, not whether it was inserted: it is true even when
// the column or the line length prevents the insertion. RunMainMenu uses it to decide whether to
// leave.
bool InsertControlCode(bool fromMainMenu) {
  MainMenuState& m = MainMenu();
  if (m.controlItems.empty()) BuildMenuTexts();
  Configuration& c = Config();
  EditorState& e = Editor();
  // Saved and put back at the end, since this menu can also be opened outside the main menu, where
  // nothing else would restore the context.
  const int oldContext = HelpContext();
  HelpContext() = ControlCodeContext;
  int selection = 0;
  ui::RunPullDownMenu(selection, c.SubmenuColumn, c.SubmenuRow, "M,[ Steuercodes ]", m.controlItems);
  const bool chosen = !Escaped() && selection >= 1 && selection <= 14;
  // A code at column 137 or later would not fit: it is not inserted.
  if (chosen && e.CursorColumn < 137) {
    // Menu items start at 1 but their driver entries at 2, so item 1 takes entry 2 and item 14
    // takes entry 15.
    const std::string_view command = printing::Driver().Entry(selection + 1).Command.view();
    std::string s = GetLine(e.CursorLine);
    // Columns count from 1 and string positions from 0. The line text must reach at least to the
    // cursor, since insert throws for a position past the end.
    s.insert(static_cast<std::size_t>(e.CursorColumn - 1), command);
    // Like typing, the code is refused where it would push text off the line's end.
    if (LineFits(s)) {
      PutLine(e.CursorLine, s.substr(0, MaxLineLength));
      // The last accepted column, 136, leads to 139, still inside a line of 140 characters.
      e.CursorColumn = static_cast<std::int16_t>(e.CursorColumn + 3);
    } else {
      platform::WarningBeep();
    }
  }
  ui::ClosePullDownMenu();
  HelpContext() = oldContext;
  if (!fromMainMenu) RedrawText();
  return chosen;
}

// Called with the pressed key and the current menu item. The key is passed by reference but left
// unchanged here.
void GlobalKeyHook(std::uint8_t& key, int item) {
  namespace k = platform::keys;
  if (!platform::IsColourDisplay()) ui::GeneralMessageBox().background = 0;
  switch (key) {
    case k::F1:
      ui::SetHelpFileName(HelpFile);
      // The control-code menu has one topic for all its items.
      ui::ShowHelpTopic(HelpContext(), HelpContext() == ControlCodeContext ? 1 : item);
      break;
    case k::AltH:
      ui::SetHelpFileName(HelpFile);
      // A fixed topic, independent of the open menu and its item.
      ui::ShowHelpTopic(88, 88);
      break;
    case k::AltX:
      ui::StopPullDownMenu();
      break;
    default:
      break;
  }
}

}  // namespace editor
