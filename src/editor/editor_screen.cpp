/*
 * Paints the editor screen from the editor state and the line store, and keeps no state of its
 * own. RedrawText walks the window rows and passes each text line to ShowLine, which cuts out the
 * visible columns and then lays highlighting over them. The status functions write rows 1 and 2
 * and set the info line. Scrolling and the change of screen height update TopLine first and then
 * redraw, because the mapping from row to line depends on it.
 */
#include "editor/editor_screen.h"

#include <algorithm>

#include "editor/editor_hooks.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/info_line.h"

namespace editor {

namespace {

constexpr int kVisibleColumns = 80;

std::uint8_t StatusAttr() { return Editor().StatusColours.attr(); }

PrinterPage CurrentPage() {
  if (Hooks().printerPage) return Hooks().printerPage();
  return PrinterPage{};
}

void DrawRuler() {
  const EditorState& e = Editor();
  platform::WriteAt(1, 2, e.TextColours.attr(), std::string(kVisibleColumns, ' '));
  // The margin signs take the info line's background as their foreground: with the start colours 1
  // on 7 this gives 7 * 16 + 1 = 113.
  const auto markAttr = ColourPair{e.InfoColours.background, e.TextColours.background}.attr();
  auto mark = [&](int margin, const char* sign) {
    if (margin >= e.FirstVisibleColumn && margin < e.FirstVisibleColumn + kVisibleColumns)
      platform::WriteAt(ScreenColumnOf(margin), 2, markAttr, sign);
  };
  mark(e.LeftTextMargin, ">");
  mark(e.RightTextMargin, "<");
}

}  // namespace

void ShowLine(int row, int n, std::string_view text) {
  const EditorState& e = Editor();
  // Never draw over the ruler or the info line.
  if (row < TextRowFirst || row > e.ScreenRows - 1) return;
  std::string line = PadLine(text);
  // Only the first paragraph mark is swapped for a visible sign, and only in this padded copy, so
  // the stored text keeps its mark.
  if (auto mark = line.find(ParagraphMark); mark != std::string::npos) line[mark] = '\x11';
  platform::WriteAt(1, row, e.TextColours.attr(), line.substr(e.FirstVisibleColumn - 1, kVisibleColumns));
  if (e.PageDisplay && PageOfLine(n) != PageOfLine(e.CursorLine))
    platform::SetAttributes(1, row, kVisibleColumns, HighlightAttr);
  const LineStore& store = Store();
  // The same column range is highlighted on every line of the block, so a block shows as a
  // rectangle.
  if (BlockMarked() && n >= store.BlockFirstLine && n <= store.BlockLastLine) {
    int a = ScreenColumnOf(store.BlockFirstColumn);
    int b = ScreenColumnOf(store.BlockLastColumn);
    // A block wholly to one side of the window must leave here, since clamping would pull both
    // ends to column 1 or 80 and light up a cell outside the block.
    if ((a < 1 && b < 1) || (a > kVisibleColumns && b > kVisibleColumns)) return;
    // With FirstVisibleColumn 21, a block over text columns 10 to 100 maps to -10 and 80 and is
    // drawn over 1 to 80.
    a = std::clamp(a, 1, kVisibleColumns);
    b = std::clamp(b, 1, kVisibleColumns);
    if (b >= a) platform::SetAttributes(a, row, b - a + 1, HighlightAttr);
  }
}

void RedrawText() {
  const EditorState& e = Editor();
  for (int row = TextRowFirst; row <= e.ScreenRows - 1; ++row) {
    const int n = e.TopLine + row - TextRowFirst;
    ShowLine(row, n, GetLine(n));
  }
}

void ShowCursorLine() {
  const EditorState& e = Editor();
  ShowLine(ScreenRowOf(e.CursorLine), e.CursorLine, GetLine(e.CursorLine));
}

void ShowFreeMemory() {
  // The reserve is never at the user's disposal; a budget below it shows 0.
  const std::int64_t kilobytes = std::max<std::int64_t>(0, platform::Heap().totalFree() - StoreReserve) / 1024;
  platform::WriteAt(60, 1, StatusAttr(), platform::NumberText(static_cast<long>(kilobytes), 3) + " KB  ");
}

void ShowStatusLine() {
  const EditorState& e = Editor();
  const std::uint8_t attr = StatusAttr();
  platform::WriteAt(2, 1, attr, Store().TextModified ? "*" : " ");
  platform::WriteAt(4, 1, attr, "Zeile " + platform::NumberText(e.CursorLine, 4));
  platform::WriteAt(16, 1, attr, "Spalte " + platform::NumberText(e.CursorColumn, 3));
  platform::WriteAt(28, 1, attr, "Seite " + platform::NumberText(PageOfLine(e.CursorLine), 3));
  ShowFreeMemory();
}

std::string EditorInfoLine() {
  std::string name = platform::FileNamePart(Editor().CurrentFileName);
  if (name.size() < 12) name.resize(12, ' ');
  return std::string(EditorInfoText) + name;
}

void ShowFullStatus() {
  const EditorState& e = Editor();
  // Blanking row 1 first removes an old INS or BLK. It also wipes the line, column and page
  // numbers, which only ShowStatusLine writes again.
  platform::WriteAt(1, 1, StatusAttr(), std::string(kVisibleColumns, ' '));
  ui::SetInfoDefault(EditorInfoLine());
  ui::ShowInfo("");
  if (!e.OverwriteMode) platform::WriteAt(50, 1, StatusAttr(), "INS");
  if (e.JustifyMode) platform::WriteAt(54, 1, StatusAttr(), "BLK");
  DrawRuler();
}

void ShowPrefix(std::string_view prefix) {
  platform::WriteAt(40, 1, StatusAttr(), prefix.empty() ? std::string_view("  ") : prefix);
}

int WindowTopFor(int n) {
  const int rows = Editor().ScreenRows;
  return std::max(1, std::min(n - rows / 2, MaxLines + 3 - rows));
}

std::uint16_t PageOfLine(int n) {
  const PrinterPage page = CurrentPage();
  const int perPage = page.PaperLength - page.Perforation;
  if (perPage <= 0) return 1;
  const auto line = static_cast<std::uint16_t>(n);
  return static_cast<std::uint16_t>((static_cast<std::uint16_t>(line - 1)) / static_cast<std::uint16_t>(perPage) + 1);
}

void ScrollDown() {
  ++Editor().TopLine;
  RedrawText();
}

void ScrollUp() {
  if (Editor().TopLine > 1) {
    --Editor().TopLine;
    RedrawText();
  }
}

void ToggleLineMode() {
  if (!platform::IsEgaVga()) return;
  EditorState& e = Editor();
  const bool pointer = platform::Mouse().pointerVisible;
  if (pointer) platform::HidePointer();
  const int rows = platform::SetScreenRows(e.ScreenRows == 25 ? 50 : 25);
  // The height stored is the one SetScreenRows returns, not the one asked for. Any height other
  // than 25 makes the next toggle go back to 25.
  e.ScreenRows = static_cast<std::uint8_t>(rows);
  if (platform::SoftColoursOn()) platform::SetSoftColours();
  // ScreenRows must be set before this, because WindowTopFor reads it to find the middle of the
  // window.
  e.TopLine = static_cast<std::int16_t>(WindowTopFor(e.CursorLine));
  ui::TheInfoLine().foreground = e.InfoColours.foreground;
  ui::TheInfoLine().background = e.InfoColours.background;
  ui::MoveInfoLineToBottom();
  RedrawText();
  ShowFullStatus();
  if (pointer) platform::ShowPointer();
  platform::Delay(50);
}

}  // namespace editor
