/*
 * Adds block, date, time, line-formatting and help commands to the shared text area.
 * InstallMemoHooks registers two hooks there: the key hook receives a command code with the cursor
 * cell and edits the area's lines, and the redraw hook paints those lines with the marked block
 * highlighted. The commands share one Memo state with the block's corners, the clipboard and the
 * last block file name. Rows and columns count from 1, and a left corner of 0 means that no block
 * is marked.
 */
#include "addresses/memo_commands.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/choice_list.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/help_viewer.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/text_area.h"

namespace addresses {

namespace {

namespace keys = platform::keys;

constexpr std::size_t LineLength = ui::TextAreaLineLength;
constexpr char HorizontalLine = '\xC4';
constexpr std::uint8_t BlockAttr = platform::MakeAttr(15, 0);

// The result is exactly LineLength long, which lets the callers address column c as index c - 1.
std::string Padded(std::string text) {
  if (text.size() > LineLength) text.resize(LineLength);
  text.resize(LineLength, ' ');
  return text;
}

// Gives direct access to a stored line, so writing to the result edits the text. A row outside the
// area's range is moved to the nearest valid one, and a line of another length is brought to
// LineLength first, so that each column has a character to overwrite.
std::string& AreaLine(int row) {
  std::string& line = ui::TheTextArea().lines[static_cast<std::size_t>(std::clamp(row, 1, ui::TextAreaMaxLines))];
  if (line.size() != LineLength) line = Padded(line);
  return line;
}

int RowWidth(int row) { return ui::TheTextArea().RowWidth(row); }

void NoBlock() {
  MemoState& s = Memo();
  s.blockLeft = s.blockRight = s.blockTop = s.blockBottom = 0;
}

// The clipboard is emptied first, so an absent or reversed block leaves nothing to paste. Paste
// takes the first empty entry as the end of the contents. Block rows beyond MemoClipboardLines are
// not copied.
void CopyBlock() {
  MemoState& s = Memo();
  for (auto& line : s.MemoClipboard) line.clear();
  if (s.blockLeft == 0 || s.blockRight == 0 || s.blockTop == 0 || s.blockBottom == 0) return;
  if (s.blockRight < s.blockLeft || s.blockBottom < s.blockTop) return;
  const int right = std::min<int>(s.blockRight, static_cast<int>(LineLength));
  for (int k = 0; s.blockTop + k <= s.blockBottom && k < MemoClipboardLines; ++k) {
    const std::string& line = AreaLine(s.blockTop + k);
    // Both border columns belong to the block: columns 3 to 7 are copied as five characters from
    // index 2.
    s.MemoClipboard[static_cast<std::size_t>(k)] =
        line.substr(static_cast<std::size_t>(s.blockLeft - 1), static_cast<std::size_t>(right - s.blockLeft + 1));
  }
}

// Pulls the opposite corner along when it lies before the new one, so a first mark gives a block
// of one cell. Beginning at column 10, row 4 and ending at column 20, row 6 marks 11 columns by 3
// rows. Each mark refreshes the clipboard, which is why pasting needs no copy command before it.
void BlockBegin(int column, int row) {
  MemoState& s = Memo();
  s.blockLeft = column;
  s.blockTop = row;
  if (s.blockRight < column) s.blockRight = column;
  if (s.blockBottom < row) s.blockBottom = row;
  CopyBlock();
}

// With no beginning marked yet, blockLeft and blockTop stay 0: the block does not exist and the
// clipboard stays empty, but the end is remembered and a later BlockBegin before it completes the
// block.
void BlockEnd(int column, int row) {
  MemoState& s = Memo();
  s.blockRight = column;
  s.blockBottom = row;
  if (s.blockLeft > column) s.blockLeft = column;
  if (s.blockTop > row) s.blockTop = row;
  CopyBlock();
}

// Overwrites the cells from the given position on; nothing is shifted aside. Text that would pass
// the row's width is cut off there.
void Paste(int column, int row) {
  MemoState& s = Memo();
  if (s.MemoClipboard[0].empty()) return;
  const ui::TextArea& a = ui::TheTextArea();
  int pasted = 0;
  for (int k = 0; k < MemoClipboardLines && !s.MemoClipboard[static_cast<std::size_t>(k)].empty(); ++k) {
    ++pasted;
    const int r = row + k;
    // Rows below the area are still counted, and the new block's bottom is cut to the height
    // afterwards: four lines pasted at row 9 of a ten-row area mark rows 9 and 10.
    if (r > a.height) continue;
    std::string& line = AreaLine(r);
    const std::string& text = s.MemoClipboard[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = column + static_cast<int>(i);
      if (c > RowWidth(r) || c > static_cast<int>(LineLength)) break;
      line[static_cast<std::size_t>(c - 1)] = text[i];
    }
  }
  // With widths of their own per row the mark stays where it was; otherwise it moves onto the
  // pasted copy.
  if (a.options.perLineWidths) return;
  s.blockLeft = column;
  s.blockTop = row;
  s.blockBottom = std::min(row + pasted - 1, a.height);
  // The first clipboard line stands for all, since CopyBlock cuts every row to the same width.
  s.blockRight = std::min(column + static_cast<int>(s.MemoClipboard[0].size()) - 1, a.width);
}

// Visits the block row by row, cut to the rows and columns that are stored. Callers must check
// MemoBlockExists first: with a left corner of 0 the walk would start at column 0, for which index
// c - 1 has no cell.
void ForBlockCells(const std::function<void(int column, int row)>& cell) {
  const MemoState& s = Memo();
  for (int r = s.blockTop; r <= s.blockBottom && r <= ui::TextAreaMaxLines; ++r)
    for (int c = s.blockLeft; c <= s.blockRight && c <= static_cast<int>(LineLength); ++c) cell(c, r);
}

void BlankBlock() {
  ForBlockCells([](int c, int r) { AreaLine(r)[static_cast<std::size_t>(c - 1)] = ' '; });
}

// Draws the frame over the block's own outermost cells, so text standing there is lost while the
// inside is kept. The corners are tested before the edges because a corner cell lies on two edges.
// In a block of one row the top tests win, and a single cell becomes an upper left corner.
void FrameBlock() {
  const MemoState& s = Memo();
  ForBlockCells([&s](int c, int r) {
    char ch = 0;
    const bool topRow = r == s.blockTop, bottomRow = r == s.blockBottom;
    const bool leftColumn = c == s.blockLeft, rightColumn = c == s.blockRight;
    if (topRow && leftColumn) ch = '\xDA';
    else if (topRow && rightColumn) ch = '\xBF';
    else if (bottomRow && leftColumn) ch = '\xC0';
    else if (bottomRow && rightColumn) ch = '\xD9';
    else if (topRow || bottomRow) ch = '\xC4';
    else if (leftColumn || rightColumn) ch = '\xB3';
    if (ch != 0) AreaLine(r)[static_cast<std::size_t>(c - 1)] = ch;
  });
}

void InsertText(std::string_view text, int column, int row) {
  std::string& line = AreaLine(row);
  // The rest of the line moves right, and what passes LineLength is dropped by the resize.
  line.insert(static_cast<std::size_t>(std::clamp(column, 1, static_cast<int>(LineLength)) - 1), text);
  line.resize(LineLength);
  ui::TextArea& a = ui::TheTextArea();
  // The cursor goes behind the inserted text but not past the row's width: a date of eight
  // characters at column 10 leaves it at 18, or at 15 in a row 15 wide.
  a.cursorColumn = std::min(column + static_cast<int>(text.size()), RowWidth(row));
}

std::string DateText() {
  const platform::Date d = platform::Today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", d.day % 100, d.month % 100, d.year % 100);
  return text;
}

void RestoreCursorShape() {
  platform::SetCursorShape(ui::TheTextArea().options.overwrite ? platform::CursorShape::Block
                                                               : platform::CursorShape::Underline);
}

// The name dialog of saving and loading; false when cancelled.
bool AskBlockName(std::string_view title) {
  // The dialog edits a copy, so cancelling keeps the previous name as the next suggestion.
  std::string name = Memo().MemoBlockFileName;
  ui::InputLine(title, "FXXXXXXXXXXX", name, 12);
  if (ui::DialogExit() == ui::ExitCancelled) return false;
  Memo().MemoBlockFileName = name.substr(0, 12);
  return true;
}

struct HelpRow {
  int row;
  const char* text;
};

// Some literals are split after a hex escape because a following letter such as c or b would
// otherwise be read as another hex digit. The row numbers are screen rows inside the window that
// MemoHelp opens.
constexpr HelpRow HelpRows[] = {
    {6, "\x1A""\x1B""\x19""\x18""...: Cursor bewegen                   \xB3"" Strg-A..: ASCII Tabelle"},
    {7, "Bild \x18"".: Cursor in 1. Zeile               \xB3"" Strg-S..: Sonderzeichen"},
    {8, "Bild \x19"".: Cursor in unterste Zeile         \xB3"" Alt-D...: Datum einf\x81""gen"},
    {9, "Tab....: Cursor auf n\x84""chste 10er Pos.     \xB3"" Alt-T...: Zeit einf\x81""gen"},
    {10, "Einfg..: Einf\x81""ge-/\x9A""berschreibemodus umsch.\xB3"" Alt-C...: Zeile zentrieren"},
    {11, "Entf...: Zeichen unter dem Cursor l\x94""schen \xB3"" Alt-F...: Zeile formatieren"},
    {12, "\x1B"" (BS).: Zeichen links vom Cursor l\x94""schen \xB3"" Alt-R...: Zeile reformatieren"},
    {13, "Ende...: Cursor an das Zeilenende         \xB3"" Alt-B...: Blockbeginn markieren"},
    {14, "Pos 1..: Cursor an den Zeilenanfang       \xB3"" Alt-E...: Blockende markieren"},
    {15, "Strg \x1B"".: Ein Wort nach links              \xB3"" Alt-H...: Block aufheben"},
    {16, "Strg \x1A"".: Ein Wort nach rechts             \xB3"" Alt-S...: Block speichern"},
    {17, "Strg-N.: Zeile einf\x81""gen                   \xB3"" Alt-L...: Block lesen/laden"},
    {18, "Strg-Y.: Zeile l\x94""schen                    \xB3"" Alt-U...: Block umrahmen"},
    {19, "Strg-T.: Wort l\x94""schen                     \xB3"" Alt-Y...: Block l\x94""schen"},
    {20, "\xC3""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xC4""\xB4"" Alt-V...: Block verschieben"},
    {21, "ESC, F10: Editor verlassen                \xB3"" Alt-K...: Block kopieren"},
};

struct MenuEntry {
  const char* text;
  std::uint8_t code;
};

// MemoBlockMenu uses the chosen number as an index into this table, so the separators count as
// entries and text and code must stay together. The codes are those of the direct keys, which lets
// MemoKeyHook handle both ways in one switch.
constexpr MenuEntry BlockMenuEntries[] = {
    {"Blockbeginn markieren     |B", keys::AltB},
    {"Blockende markieren       |K", keys::AltE},
    {"Blockmarkierung aufheben  |H", keys::AltH},
    {"-", 0},
    {"Block kopieren            |C", keys::AltK},
    {"Block verschieben         |V", keys::AltV},
    {"Block l\x94""schen             |Y", keys::AltY},
    {"Block umrahmen            |U", keys::AltU},
    {"-", 0},
    {"Block einladen            |R", keys::AltL},
    {"Block speichern           |W", keys::AltS},
    {"-", 0},
    {"Keine Blockoperation     ESC", 0},
};

}  // namespace

MemoState& Memo() {
  static MemoState state;
  return state;
}

// The hooks already registered in the text area stay registered.
void ResetMemoState() { Memo() = MemoState{}; }

void InstallMemoHooks() {
  MemoState& s = Memo();
  for (auto& line : s.MemoClipboard) line.clear();
  s.hooksEnabled = true;
  ui::TextArea& a = ui::TheTextArea();
  a.keyHook = MemoKeyHook;
  a.redrawHook = MemoRedraw;
}

// The left corner alone decides, since marking just an end leaves it at 0.
bool MemoBlockExists() { return Memo().blockLeft != 0; }

// The block menu is resolved to a key code before the switch, so a menu choice runs exactly like
// its key. The edits go straight into the area's lines.
void MemoKeyHook(std::uint8_t code, int column, int row) {
  std::uint8_t command = code;
  if (command == keys::CtrlK) command = MemoBlockMenu();
  switch (command) {
    case ui::HookHelp: MemoHelp(); break;
    // The whole line is replaced: the line character up to the row's width, blanks behind it.
    case 31: AreaLine(row) = Padded(std::string(static_cast<std::size_t>(RowWidth(row)), HorizontalLine)); break;
    case keys::AltB: BlockBegin(column, row); break;
    case keys::AltE: BlockEnd(column, row); break;
    case keys::AltH: NoBlock(); break;
    case keys::AltK: Paste(column, row); break;
    case keys::AltV:
      if (MemoBlockExists()) {
        // The text may have changed since the block was marked, so it is copied afresh. Blanking
        // must come before pasting, or a target overlapping the old place would lose part of the
        // moved text.
        CopyBlock();
        BlankBlock();
        Paste(column, row);
      }
      break;
    case keys::AltY: if (MemoBlockExists()) BlankBlock(); break;
    case keys::AltU: if (MemoBlockExists()) FrameBlock(); break;
    case keys::AltS: SaveMemoBlock(); break;
    case keys::AltL: LoadMemoBlock(column, row); break;
    case keys::AltD: InsertText(DateText(), column, row); break;
    case keys::AltT: InsertText(platform::TimeText(), column, row); break;
    case keys::AltC: AreaLine(row) = MemoCenterLine(AreaLine(row), RowWidth(row)); break;
    case keys::AltR: AreaLine(row) = MemoNormalizeLine(AreaLine(row), 1, RowWidth(row)); break;
    case keys::AltF: AreaLine(row) = MemoJustifyLine(AreaLine(row), RowWidth(row)); break;
    default: break;
  }
  // Once editing has ended the mark is dropped, so it does not show up in the next edit; the
  // clipboard is kept.
  if (!ui::TheTextArea().editing) NoBlock();
}

void MemoRedraw() {
  const ui::TextArea& a = ui::TheTextArea();
  const MemoState& s = Memo();
  const std::uint8_t attr = platform::MakeAttr(a.foreground, a.background);
  const int first = std::max(a.firstVisibleColumn, 1);
  const int lastVisible = first + a.width - 1;
  for (int r = 1; r <= a.height; ++r) {
    const std::string& line = a.lines[static_cast<std::size_t>(r)];
    const std::size_t from = static_cast<std::size_t>(first - 1);
    // A line shorter than the scrolled-off part is shown as blanks, since substr would throw for a
    // start beyond its end.
    std::string shown = from < line.size() ? line.substr(from, static_cast<std::size_t>(a.width)) : std::string();
    shown.resize(static_cast<std::size_t>(a.width), ' ');
    const int screenRow = a.top + r - 1;
    platform::WriteAt(a.left, screenRow, attr, shown);
    if (s.blockLeft != 0 && r >= s.blockTop && r <= s.blockBottom) {
      // The mark is cut to the visible columns. With columns 5 to 30 marked and 11 to 25 visible,
      // 15 cells are coloured from the area's left edge; a block scrolled wholly out of view gives
      // to_c below from_c and nothing is coloured.
      const int from_c = std::max(s.blockLeft, first), to_c = std::min(s.blockRight, lastVisible);
      if (to_c >= from_c) platform::SetAttributes(a.left + from_c - first, screenRow, to_c - from_c + 1, BlockAttr);
    }
    // Columns behind the row's own width are recoloured to set them apart, for instance 41 to 60
    // for a width of 40 in a 60-column area. This comes after the block so that it also covers a
    // mark reaching in there.
    if (a.options.perLineWidths) {
      const int own = a.RowWidth(r);
      const int from_c = std::max(own + 1, first);
      if (from_c <= lastVisible)
        platform::SetAttributes(a.left + from_c - first, screenRow, lastVisible - from_c + 1,
                                platform::MakeAttr(0, ui::Colours().dialogBackground));
    }
  }
}

// The cursor's place and shape are taken before the window opens and put back after it closes, so
// editing goes on where it was.
void MemoHelp() {
  const int column = platform::CursorColumn(), row = platform::CursorRow();
  const platform::CursorShape shape = platform::GetCursorShape();
  platform::SetCursorShape(platform::CursorShape::Hidden);
  const ui::HelpViewerState& help = ui::HelpViewer();
  platform::WindowSpec windowSpec;
  windowSpec.left = 2;
  windowSpec.top = 3;
  windowSpec.right = 79;
  windowSpec.bottom = 22;
  windowSpec.foreground = help.foreground;
  windowSpec.background = help.background;
  windowSpec.frame = 1;
  windowSpec.shadow = help.shadow;
  platform::OpenWindow(windowSpec);
  const std::uint8_t attr = platform::MakeAttr(help.foreground, help.background);
  platform::WriteAt(32, 4, attr, "- Editorbefehle -");
  // The pieces add up to 78 cells, columns 2 to 79, so the ends join the window frame. The divider
  // falls on column 46, where the bottom joint is written as well.
  platform::WriteAt(2, 5, attr, "\xC3""" + std::string(43, '\xC4') + "\xC2""" + std::string(32, '\xC4') + "\xB4""");
  for (const HelpRow& line : HelpRows) platform::WriteAt(line.row == 20 ? 2 : 4, line.row, attr, line.text);
  platform::WriteAt(46, 22, attr, "\xC1""");
  platform::WaitKeyOrClick();
  platform::CloseWindow();
  platform::GotoXY(column, row);
  platform::SetCursorShape(shape);
}

std::uint8_t MemoBlockMenu() {
  const int column = platform::CursorColumn(), row = platform::CursorRow();
  const platform::CursorShape shape = platform::GetCursorShape();
  std::vector<std::string> items;
  for (const MenuEntry& e : BlockMenuEntries) items.emplace_back(e.text);
  const std::uint8_t choice = ui::ChoiceList(std::span<std::string>(items));
  platform::GotoXY(column, row);
  platform::SetCursorShape(shape);
  // A number outside the table gives 0, the same code that the separators and the last entry carry
  // for no command.
  if (choice < 1 || choice > std::size(BlockMenuEntries)) return 0;
  return BlockMenuEntries[choice - 1].code;
}

// Reads the rows from the text itself and not from the clipboard, so the block may be taller than
// MemoClipboardLines. Columns 3 to 7 of three rows make three lines of five characters, each
// followed by CR LF.
void SaveMemoBlock() {
  const MemoState& s = Memo();
  if (!MemoBlockExists()) {
    ui::ShowMessage("Es ist kein Block markiert!");
    return;
  }
  if (AskBlockName("Block speichern unter...")) {
    std::string contents;
    const int right = std::min<int>(s.blockRight, static_cast<int>(LineLength));
    for (int r = s.blockTop; r <= s.blockBottom && r <= ui::TextAreaMaxLines; ++r) {
      if (right >= s.blockLeft)
        contents += AreaLine(r).substr(static_cast<std::size_t>(s.blockLeft - 1), static_cast<std::size_t>(right - s.blockLeft + 1));
      contents += "\r\n";
    }
    if (!platform::WriteWholeFile(s.MemoBlockFileName, contents)) ui::ShowMessage("Block nicht gespeichert!");
  }
  // The name dialog may have changed the cursor, so its shape is set again from the overwrite
  // mode.
  RestoreCursorShape();
}

// Lays the file's lines over the text, each starting at the given column, until the file or the
// area ends. Existing characters are overwritten, and the block marks are left alone.
void LoadMemoBlock(int column, int row) {
  if (AskBlockName("Block laden...")) {
    std::string contents;
    if (!platform::FileExists(Memo().MemoBlockFileName) || !platform::ReadWholeFile(Memo().MemoBlockFileName, contents)) {
      ui::ShowMessage("Block nicht gefunden");
    } else {
      const ui::TextArea& a = ui::TheTextArea();
      std::size_t at = 0;
      for (int r = row; r <= a.height && at < contents.size(); ++r) {
        std::size_t end = contents.find('\n', at);
        // A last line without a line feed runs to the end of the file; the position then lies past
        // the end and stops the loop.
        if (end == std::string::npos) end = contents.size();
        std::string_view text(contents.data() + at, end - at);
        at = end + 1;
        // The CR has to go first, because the paragraph mark is looked for only as the last
        // character.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // The editor's paragraph mark ends a paragraph line in block files; it is no text.
        if (!text.empty() && static_cast<unsigned char>(text.back()) == 255) text.remove_suffix(1);
        std::string& line = AreaLine(r);
        for (std::size_t i = 0; i < text.size(); ++i) {
          const int c = column + static_cast<int>(i);
          if (c > RowWidth(r) || c > static_cast<int>(LineLength)) break;
          line[static_cast<std::size_t>(c - 1)] = text[i];
        }
      }
    }
  }
  RestoreCursorShape();
}

// Strips the blanks around the text and spreads them evenly again over the width. A blank line
// comes back blank.
std::string MemoCenterLine(std::string_view line, int width) {
  const std::size_t w = static_cast<std::size_t>(std::clamp(width, 0, static_cast<int>(LineLength)));
  std::size_t first = std::min(w, line.size());
  for (std::size_t i = 0; i < std::min(w, line.size()); ++i)
    if (line[i] != ' ') {
      first = i;
      break;
    }
  const std::size_t last = line.find_last_not_of(' ');
  std::string text;
  if (last != std::string_view::npos && last >= first) text = std::string(line.substr(first, last - first + 1));
  // Blanks are added right and left in turn, beginning on the right, so an odd one ends up there:
  // "abc" in a width of 8 gets two on the left and three on the right.
  while (text.size() < w) {
    text += ' ';
    if (text.size() < w) text.insert(text.begin(), ' ');
  }
  return Padded(std::move(text));
}

// Reduces each run of blanks to one and starts the text at column indent, so an indent of 1 puts
// no blanks before it. Only the first width characters are read; what stands behind them is not
// carried over. The word count is stored only when words is not null.
std::string MemoNormalizeLine(std::string_view line, int indent, int width, int* words) {
  std::string out(static_cast<std::size_t>(std::max(indent - 1, 0)), ' ');
  const std::string_view v = line.substr(0, std::min(line.size(), static_cast<std::size_t>(std::max(width, 0))));
  int count = 0;
  std::size_t i = 0;
  while (i < v.size()) {
    if (v[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < v.size() && v[j] != ' ') ++j;
    out.append(v.substr(i, j - i));
    out += ' ';
    // Single characters are kept in the text but not counted: "a  bc def" becomes "a bc def" with
    // a count of 2.
    if (j - i >= 2) ++count;
    i = j;
  }
  if (words) *words = count;
  if (out.size() > 255) out.resize(255);
  return Padded(std::move(out));
}

// Stretches the gaps between words until the last character stands in column width. With fewer
// than three counted words the line is returned with its blanks merely reduced.
std::string MemoJustifyLine(std::string_view line, int width) {
  int words = 0;
  std::string s = MemoNormalizeLine(line, 1, width, &words);
  if (words < 3) return s;
  const std::size_t lead = s.find_first_not_of(' ');
  if (lead != std::string::npos && lead > 0) s = Padded(s.substr(lead));
  const int w = std::clamp(width, 1, static_cast<int>(LineLength));
  const auto at = [&s](int column) -> char& { return s[static_cast<std::size_t>(column - 1)]; };
  // Each pass widens every gap by one blank, from the right, and stops as soon as column w is
  // filled. "aa bb cc" in a width of 10 needs two blanks and gets one in each gap; in a width of 9
  // only the right gap grows.
  for (int pass = 0; pass < w && at(w) == ' '; ++pass) {
    int last = static_cast<int>(s.find_last_not_of(' ')) + 1;   // column of the last character
    // Right to left from column w + 1: one more blank in every gap the walk passes.
    for (int c = std::min(w + 1, static_cast<int>(LineLength)); c >= 2 && at(w) == ' '; --c) {
      // A gap is found at its first blank, right behind a word. The test against last leaves out
      // the blank after the final word, where an insertion would not move the text.
      if (at(c) == ' ' && at(c - 1) != ' ' && c < last) {
        s.insert(static_cast<std::size_t>(c - 1), 1, ' ');
        // The insertion pushed one trailing blank past LineLength; cutting it off keeps the length
        // fixed.
        s.resize(LineLength);
        ++last;
      }
    }
  }
  return s;
}

}  // namespace addresses
