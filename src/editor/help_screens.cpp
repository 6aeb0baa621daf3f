/*
 * Shows two fixed pages of key help, one after the other, each in its own window until it is
 * confirmed with a key. The page texts are written as UTF-8, converted to code page 437 on first
 * use and kept from then on. ShowHelpScreens opens and closes the windows through ShowScreen and
 * finally repaints the editor's status. The colours sit in a shared state that is read at each
 * showing, so a change takes effect the next time a page opens.
 */
#include "editor/help_screens.h"

#include "editor/editor_screen.h"
#include "platform/cp437.h"
#include "platform/window_toolkit.h"
#include "ui/info_line.h"

namespace editor {
namespace {

// Code page 437 has one byte per character, so after conversion string positions match screen
// columns, which the box-drawing separators rely on to line up.
std::vector<std::string> Convert(std::initializer_list<const char*> rows) {
  std::vector<std::string> out;
  for (const char* row : rows) out.push_back(platform::Utf8ToCp437(row));
  return out;
}

// Counts characters rather than bytes: one box-drawing line sign takes three bytes in UTF-8, so
// std::string's fill constructor could not do this.
std::string Repeat(const char* utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

const std::vector<std::string>& ScreenOne() {
  // The lambda runs on the first call only; later calls return the same converted rows.
  static const std::vector<std::string> rows = [] {
    // The rule is 37 + 1 + 35 = 73 characters wide, exactly the inside of the window from column 3
    // to 77. The junction is character 38, so the left-hand text of each row below must fill 37
    // characters before its separator.
    const std::string rule = Repeat("─", 37) + "┬" + Repeat("─", 35);
    return Convert({
        "Hilfe: Editorbefehle (Cursorsteuerung, Kommandos, Suchen & Ersetzen)",
        rule.c_str(),
        "▲▼►◄     : Cursor bewegen            │Alt-G   : Wort groß",
        "Ctrl-►   : Wort rechts               │Alt-K   : Wort klein",
        "Ctrl-◄   : Wort links                │Alt-nnn : ASCII Sonderzeichen",
        "PgUp     : Seite nach oben           │Ctrl-F5 : ASCII Tabelle aufrufen",
        "PgDn     : Seite nach unten          │F5      : ASCII Zeichen verwenden",
        "Ctrl-PgUp: Textanfang                │Ctrl-QL : Zeile wiederherstellen",
        "Ctrl-PgDn: Textende                  │Ctrl-OX : Block-/Flattersatz",
        "Home     : Zeilenanfang              │Ctrl-OC : Zeile zentrieren",
        "End      : Zeilenende                │Ctrl-OM : Zeile formatieren",
        "Insert   : Einfügen/Überschreiben    │Ctrl-B  : Zeile re-formatieren",
        "TAB      : Tabulator                 │Alt-F   : Absatz formatieren",
        "Backspace: Zeichen vor Cursor löschen│Ctrl-QF : Suchen",
        "DEL      : Zeichen unter Cursor lös. │Ctrl-L  : Weitersuchen",
        "Ctrl-T   : Wort löschen              │Ctrl-QA : Suchen & Ersetzen",
        "Ctrl-QY  : ab Cursorpos. löschen     │Ctrl-OL : Linken Rand setzen",
        "Ctrl-N   : Zeile einfügen            │Ctrl-OR : Rechten Rand setzen",
        "Ctrl-Y   : Zeile löschen             │ESC,F10 : Editor verlassen",
    });
  }();
  return rows;
}

const std::vector<std::string>& ScreenTwo() {
  static const std::vector<std::string> rows = [] {
    // Here the width is 32 + 1 + 31 = 64 characters, the inside of the window from column 8 to 73,
    // with the separator as character 33.
    const std::string rule = Repeat("─", 32) + "┬" + Repeat("─", 31);
    const std::string join = Repeat("─", 31);
    // These rows have a rule as their right half, closing off one group of entries. They are named
    // after the screen rows they land on: the 12th entry is drawn on row 15 and the 18th on row
    // 21. As named strings they outlive the call to Convert, which is handed only pointers to
    // them.
    const std::string row15 = "Block re-formatieren: Ctrl-KN   ├" + join;
    const std::string row21 = "Block laden         : Ctrl-KR   ├" + join;
    return Convert({
        "Hilfe: Editorbefehle (Blockbearbeitung, Druckersteuerung)",
        rule.c_str(),
        "Blockbeginn markier.: Ctrl-KB   │Punktbefehle:",
        "Blockende markieren : Ctrl-KK   │                 Ein       Aus",
        "Absatz als Block    : Alt-M     │Elite 12cpi      .BE       .EE",
        "Wort als Block      : Alt-W     │Doppeldruck      .BG       .EG",
        "Block erweitern     : Ctrl-KX   │Schmal 17cpi     .BS       .ES",
        "Block löschen       : Ctrl-KY   │Fettdruck        .BF       .EF",
        "Block kopieren      : Ctrl-KC   │Doppelte Breite  .BD       .ED",
        "Block verschieben   : Ctrl-KV   │Kursiv           .BI       .EI",
        "Block formatieren   : Ctrl-KF   │Unterstreichen   .BU       .EU",
        row15.c_str(),
        "Block zentrieren    : Ctrl-KZ   │EGA Zeilen          : Alt-F9",
        "Block umrahmen      : Alt-R     │Text laden          : F3",
        "Block ausfüllen     : Ctrl-KA   │Pick-Auswahlliste   : Alt-F3",
        "Block aufheben      : Ctrl-KH   │Textbaustein laden  : Ctrl-F3",
        "Block speichern     : Ctrl-KW   │Menü aufrufen       : F10, ESC",
        row21.c_str(),
        "Block drucken       : Ctrl-KP   │Programm beenden    : ALT-X",
    });
  }();
  return rows;
}

void ShowScreen(int left, int right, const std::vector<std::string>& rows) {
  const ColourPair colours = HelpScreens().colours;
  platform::WindowSpec windowSpec;
  windowSpec.left = left;
  // Top 3 and bottom 23 leave rows 4 to 22 inside the frame, just enough for 19 rows of text; a
  // longer page would write over the frame.
  windowSpec.top = 3;
  windowSpec.right = right;
  windowSpec.bottom = 23;
  windowSpec.foreground = colours.foreground;
  windowSpec.background = colours.background;
  windowSpec.frame = 1;
  windowSpec.shadow = true;
  platform::OpenWindow(windowSpec);
  int row = 4;
  // Positions are absolute screen columns, so left + 1 steps past the frame. The window must be
  // open already, or it would cover the text.
  for (const std::string& text : rows) platform::WriteAt(left + 1, row++, colours.attr(), text);
  ui::ConfirmWithKey();
  platform::CloseWindow();
}

}  // namespace

HelpScreensState& HelpScreens() {
  static HelpScreensState state;
  return state;
}

void ResetHelpScreens() { HelpScreens() = HelpScreensState{}; }

void InitHelpScreenColours() {
  HelpScreens().colours = platform::IsColourDisplay() ? ColourPair{0, 3} : ColourPair{7, 0};
}

const std::vector<std::string>& HelpScreenRows(int screen) {
  // Any number other than 1 gives the second page; there is no range check.
  return screen == 1 ? ScreenOne() : ScreenTwo();
}

void ShowHelpScreens() {
  // The cursor shape is not put back here, so it is still hidden on return and the caller has to
  // set it again.
  platform::SetCursorShape(platform::CursorShape::Hidden);
  ShowScreen(3, 77, ScreenOne());
  ShowScreen(8, 73, ScreenTwo());
  // Repaints the status row, ruler and info line once both windows are closed; the text rows are
  // not redrawn here.
  ShowFullStatus();
}

}  // namespace editor
