/*
 * Lets the user pick one character from a framed grid that shows 64 of the 256 codes at a time.
 * PickAsciiChar saves the mouse and cursor settings, runs a TableWindow and puts the settings
 * back; the window redraws before each key it reads and hands back its page and code. The last
 * position, the last choice, the shared table and the marker colour live in one module object,
 * whose busy flag keeps a second table from opening over the first.
 */
#include "ui/ascii_table.h"

#include <algorithm>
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

namespace {

constexpr int PageSize = 64;
// 192 + 64 = 256, so on this page code 255 sits in the bottom right cell.
constexpr int LastPage = 192;
constexpr int GridColumns = 8;

void ShowAsciiHelp() {
  MessageBox& box = GeneralMessageBox();
  int n = 0;
  SetBoxLine(box, n++, "Hilfe zur ASCII-Zeichen-Auswahl");
  SetBoxLine(box, n++, std::string(40, '\xC4'));
  SetBoxLine(box, n++, "\x18\x19\x1B\x1A...: Auswahlrahmen bewegen          ");
  SetBoxLine(box, n++, "Bild\x18..: Eine Seite nach oben bl\x84ttern  ");
  SetBoxLine(box, n++, "Bild\x19..: Eine Seite nach unten bl\x84ttern ");
  SetBoxLine(box, n++, "Pos1...: An den Anfang springen         ");
  SetBoxLine(box, n++, "Ende...: An das Ende springen           ");
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the b of the next word is one.
  SetBoxLine(box, n++, "\x11\xD9.....: Beenden und Zeichen \x81" "bernehmen ");
  SetBoxLine(box, n++, "ESC....: Beenden ohne \x9A" "bernahme         ");
  ShowMessage("", box);
}

const char* const InfoText =
    "ASCII-Zeichen Auswahlbox      \xBA \x18\x19\x1B\x1A Ausw\x84hlen \xB3 Enter \x9A" "bernehmen \xB3 ESC Zur\x81" "ck";

// Built with page_ a multiple of 8 and code_ from page_ to page_ + 63, it keeps both true through
// every move, so the marked code is always on the visible page.
class TableWindow {
 public:
  TableWindow(const AsciiTable& table, int page, int code, bool entryPointerMode)
      : t_(table), page_(page), code_(code), entryPointerMode_(entryPointerMode) {}

  // True when a character was chosen.
  bool Run();
  int Page() const { return page_; }
  int Code() const { return code_; }

 private:
  void Draw() const;
  // Scrolls by one grid row when the marker runs off the page: from page 0, code 63 moves to 64
  // and the page to 8.
  void Next() {
    if (code_ >= 255) return;
    ++code_;
    if (code_ > page_ + PageSize - 1) page_ += GridColumns;
  }
  void Previous() {
    if (code_ <= 0) return;
    --code_;
    if (code_ < page_) page_ -= GridColumns;
  }
  void Down() {
    if (code_ + GridColumns > 254) return;
    code_ += GridColumns;
    if (code_ > page_ + PageSize - 1) page_ += GridColumns;
  }
  void Up() {
    if (code_ - GridColumns < 0) return;
    code_ -= GridColumns;
    if (code_ < page_) page_ -= GridColumns;
  }
  // Page and code move by the same amount, so the marker keeps its cell. Near the start the step
  // is cut: page 40 with code 50 becomes page 0 with code 10.
  void PageUp() {
    if (page_ >= PageSize) {
      page_ -= PageSize;
      code_ -= PageSize;
    } else {
      code_ -= page_;
      page_ = 0;
    }
  }
  void PageDown() {
    if (page_ + PageSize <= LastPage) {
      page_ += PageSize;
      code_ += PageSize;
    } else {
      // From page 136 a full step would reach 200, so both move by 56 only: code 140 becomes 196
      // on page 192.
      code_ += LastPage - page_;
      page_ = LastPage;
    }
  }

  const AsciiTable& t_;
  int page_, code_;
  bool entryPointerMode_;   // the mouse mode of the caller, back for the help box
};

void TableWindow::Draw() const {
  std::uint8_t grid = platform::MakeAttr(t_.gridForeground, t_.gridBackground);
  std::uint8_t marker = platform::MakeAttr(t_.markerForeground, t_.markerBackground);
  std::uint8_t frame = platform::MakeAttr(t_.frameForeground, t_.frameBackground);
  platform::ClearRect(t_.column + 1, t_.row + 1, t_.column + 17, t_.row + 17, grid);
  for (int i = 1; i <= PageSize; ++i) {
    int code = page_ + i - 1;
    // Cells lie two columns and two rows apart, which leaves room for the marker frame around one
    // character without covering its neighbours. Entry 9 starts the second line: column offset 2,
    // row offset (9 + 7) / 8 * 2 = 4.
    int column = t_.column + 2 + ((i - 1) % GridColumns) * 2;
    int row = t_.row + ((i + 7) / GridColumns) * 2;
    platform::WriteAt(column, row, grid, std::string(1, static_cast<char>(code)));
    if (code == code_) platform::DrawFrame(column - 1, row - 1, column + 1, row + 1, 1, marker);
  }
  platform::WriteAt(t_.column + 12, t_.row, frame, platform::PadLeft(std::to_string(code_), 3));
}

bool TableWindow::Run() {
  platform::WindowSpec window;
  window.left = t_.column;
  window.top = t_.row;
  window.right = t_.column + 18;
  window.bottom = t_.row + 18;
  window.foreground = t_.frameForeground;
  window.background = t_.frameBackground;
  window.frame = 1;
  window.title = "M/ ASCII #     ";
  window.shadow = t_.shadow;
  platform::OpenWindow(window);

  platform::MouseState& mouse = platform::Mouse();
  bool chosen = false, done = false;
  while (!done) {
    Draw();
    switch (platform::ReadKeyCode()) {
      case keys::Tab:
      case keys::Right:
      case keys::MouseRight: Next(); break;
      case keys::Left:
      case keys::MouseLeft: Previous(); break;
      case keys::Down:
      case keys::MouseDown: Down(); break;
      case keys::Up:
      case keys::MouseUp: Up(); break;
      case keys::PgUp: PageUp(); break;
      case keys::PgDn: PageDown(); break;
      case keys::Home:
        page_ = 0;
        code_ = 0;
        break;
      case keys::End:
        page_ = LastPage;
        code_ = 255;
        break;
      case keys::F1: {
        // The help box gets the mouse mode the caller had; afterwards the table needs its own mode
        // again, in which the mouse arrives as key codes.
        mouse.pointerMode = entryPointerMode_;
        ShowAsciiHelp();
        mouse.pointerMode = false;
        break;
      }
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
  platform::CloseWindow();
  return chosen;
}

struct AsciiModule {
  AsciiTableState state;
  AsciiTable table;
  int markerColour = -1;   // the configured highlight colour; -1: the dialogs' hot letter
};

// AsciiTable's constructor must not call ApplyColours: that calls Module() and would re-enter the
// initialisation of this static.
AsciiModule& Module() {
  static AsciiModule module;
  return module;
}

}  // namespace

// The window reaches 18 cells beyond its corner, so 62 + 18 = 80 and 7 + 18 = 25 keep it on an 80
// by 25 screen. Values below 1 are raised to 1.
AsciiTable::AsciiTable(int column_, int row_) : column(std::min(column_, 62)), row(std::min(row_, 7)) {
  column = std::max(column, 1);
  row = std::max(row, 1);
}

void AsciiTable::ApplyColours() {
  const DialogColours& c = Colours();
  shadow = c.shadow;
  if (!platform::IsColourDisplay()) {
    gridForeground = frameForeground = 7;
    gridBackground = frameBackground = markerBackground = 0;
    markerForeground = 15;
    return;
  }
  gridForeground = frameForeground = c.dialogForeground;
  gridBackground = frameBackground = markerBackground = c.dialogBackground;
  markerForeground = Module().markerColour >= 0 ? Module().markerColour : c.hotLetter;
}

AsciiTableState& AsciiTables() { return Module().state; }

// Assigning in place keeps references from SharedAsciiTable valid. The table falls back to its
// built-in colours until ApplyColours runs again.
void ResetAsciiTableState() {
  Module().state = AsciiTableState{};
  Module().table = AsciiTable{};
  Module().markerColour = -1;
}

AsciiTable& SharedAsciiTable() { return Module().table; }

// Recolours the shared table only; another AsciiTable takes the new marker at its own
// ApplyColours. A negative value brings back the hot-letter colour.
void SetAsciiMarkerColour(int foreground) {
  Module().markerColour = foreground;
  Module().table.ApplyColours();
}

bool PickAsciiChar(std::uint8_t& character, AsciiTable& table) {
  AsciiTableState& s = AsciiTables();
  if (s.busy) return false;
  s.busy = true;

  platform::MouseState& mouse = platform::Mouse();
  bool pointerMode = mouse.pointerMode;
  int pointerColumn = mouse.column, pointerRow = mouse.row;
  mouse.pointerMode = false;
  platform::CursorShape shape = platform::GetCursorShape();
  platform::SetCursorShape(platform::CursorShape::Hidden);

  int code = character;
  // Keeps the last scroll position if the code is visible there: 70 stays on page 8, which shows 8
  // to 71. Otherwise the page is the block of 64 holding the code, so 200 gives 200 / 64 * 64 =
  // 192.
  if (code < s.pageStart || code > s.pageStart + PageSize - 1) s.pageStart = code / PageSize * PageSize;
  TableWindow window(table, s.pageStart, code, pointerMode);
  bool chosen = window.Run();
  // After a cancel, character and s.current stay as they were and any scrolling done in the window
  // is dropped.
  if (chosen) {
    s.pageStart = window.Page();
    s.current = static_cast<std::uint8_t>(window.Code());
    character = s.current;
  }

  s.busy = false;
  platform::SetCursorShape(shape);
  mouse.pointerMode = pointerMode;
  platform::MovePointer(pointerColumn, pointerRow);
  return chosen;
}

std::uint8_t AsciiTableHook() {
  if (AsciiTables().busy) return 0;
  PushInfo(InfoText);
  std::uint8_t character = AsciiTables().current;
  bool chosen = PickAsciiChar(character);
  PopInfo();
  return chosen ? character : 0;
}

// The result of the pick can be ignored, since a cancel leaves character equal to current. The
// blank for 255 therefore applies after a cancel too.
std::uint8_t ChooseAsciiChar(std::uint8_t current) {
  std::uint8_t character = current;
  PushInfo(InfoText);
  PickAsciiChar(character);
  PopInfo();
  return character == 255 ? ' ' : character;
}

}  // namespace ui
