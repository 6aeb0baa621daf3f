/*
 * Checks what the editor draws, cell by cell, on the headless screen: the status line, ruler, text
 * rows and info line with their colours. Tests set the editor state or the block limits directly,
 * call a drawing function or one pass of the key loop, and compare characters and attributes. Row
 * 1 is the status line, row 2 the ruler, text line TopLine starts on row 3, and the last row is
 * the info line. Changing the state alone draws nothing, so a redraw has to come before the check.
 */
#include <gtest/gtest.h>

#include "editor/editor_screen.h"
#include "editor/key_loop.h"
#include "editor_fixture.h"
#include "platform/key_codes.h"
#include "ui/info_line.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::Store;
using platform::Screen;

// An attribute byte holds the background in its high four bits and the foreground in the low four:
// 0x1F is background 1 with foreground 15, the two values that SetUp gives the info line.
constexpr std::uint8_t kStatus = 0x1F;  // white on blue
constexpr std::uint8_t kText = 0x70;    // black on light grey
constexpr std::uint8_t kMarks = 0x71;   // info background (blue) on the text background
constexpr std::uint8_t kHigh = 15;

class ScreenTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ui::TheInfoLine().foreground = 15;
    ui::TheInfoLine().background = 1;
  }
  // Both column limits are included and count from 1.
  static void ExpectAttrs(int row, int first, int last, std::uint8_t attr) {
    for (int c = first; c <= last; ++c) EXPECT_EQ(Screen().attrAt(c, row), attr) << "column " << c << " row " << row;
  }
  // Writes the limits straight into the store, past the block commands, and draws nothing. The
  // last line and the last column belong to the block.
  static void MarkBlock(int firstLine, int lastLine, int firstColumn, int lastColumn) {
    Store().BlockFirstLine = static_cast<std::int16_t>(firstLine);
    Store().BlockLastLine = static_cast<std::int16_t>(lastLine);
    Store().BlockFirstColumn = static_cast<std::int16_t>(firstColumn);
    Store().BlockLastColumn = static_cast<std::int16_t>(lastColumn);
  }
};

TEST_F(ScreenTest, StatusLineFieldsAndColours) {
  editor::PutLine(1, "x");
  Editor().CursorLine = 130;
  Editor().CursorColumn = 7;
  Editor().JustifyMode = true;
  editor::ShowFullStatus();
  editor::ShowStatusLine();
  // The field leaves 10000 bytes out of the free heap before it converts to KB.
  const long kb = (platform::Heap().totalFree() - 10000) / 1024;
  // The position fields take 36 columns and 13 blanks follow, which puts INS at column 50, BLK at
  // 54 and the memory field at 60. The star comes from the PutLine above, which changed the text.
  std::string expected = " * Zeile  130  Spalte   7  Seite   2" + std::string(13, ' ') + "INS BLK   " +
                         std::to_string(kb) + " KB  ";
  expected.resize(80, ' ');
  EXPECT_EQ(Screen().rowText(1), expected);
  ExpectAttrs(1, 1, 80, kStatus);
}

TEST_F(ScreenTest, StatusLineShowsNoInsInOverwriteModeAndNoStarWhenUnchanged) {
  Editor().OverwriteMode = true;
  editor::ShowFullStatus();
  editor::ShowStatusLine();
  EXPECT_EQ(Screen().rowText(1, 1, 2), "  ");
  EXPECT_EQ(Screen().rowText(1, 50, 56), "       ");
}

TEST_F(ScreenTest, RulerShowsTheMarginsInTheInfoBackgroundColour) {
  editor::ShowFullStatus();
  std::string ruler(80, ' ');
  // Index 9 is column 10, the left margin; index 69 is column 70, the right one.
  ruler[9] = '>';
  ruler[69] = '<';
  EXPECT_EQ(Screen().rowText(2), ruler);
  ExpectAttrs(2, 1, 9, kText);
  EXPECT_EQ(Screen().attrAt(10, 2), kMarks);
  EXPECT_EQ(Screen().attrAt(70, 2), kMarks);
  ExpectAttrs(2, 71, 80, kText);
}

TEST_F(ScreenTest, InfoLineNamesTheFile) {
  Editor().CurrentFileName = "/home/anna/BRIEF.TXT";
  editor::ShowFullStatus();
  // The directory is left out, and three blanks follow the name.
  const std::string text = std::string(editor::EditorInfoText) + "BRIEF.TXT   ";
  EXPECT_EQ(editor::EditorInfoLine(), text);
  EXPECT_EQ(Screen().rowText(25), ui::TheInfoLine().Fitted(text));
  EXPECT_EQ(Screen().attrAt(1, 25), 0x1F);
}

TEST_F(ScreenTest, TextRowsShowEightyColumnsAndTheParagraphMarkAsTriangle) {
  editor::PutLine(1, "Gr\x81\xE1" "e\xFF");
  // This line has 81 characters, so the "c" in column 81 falls outside the window and "b" is in
  // the last cell.
  editor::PutLine(2, std::string(79, 'a') + "bc");
  editor::RedrawText();
  EXPECT_EQ(Screen().rowText(3, 1, 6), "Gr\x81\xE1" "e\x11");
  EXPECT_EQ(Screen().rowText(4), std::string(79, 'a') + "b");
  ExpectAttrs(3, 1, 80, kText);
  EXPECT_EQ(Screen().rowText(24), std::string(80, ' '));  // line 22, the last row of the window
}

TEST_F(ScreenTest, ColumnEightyOneScrollsTheWindowTwentyColumns) {
  editor::PutLine(1, std::string(20, '.') + "ABCDEFGHIJ" + std::string(70, '-') + "Z");
  Editor().CursorColumn = 81;
  editor::ClampCursor();
  EXPECT_EQ(Editor().FirstVisibleColumn, 21);
  EXPECT_EQ(Screen().rowText(3, 1, 10), "ABCDEFGHIJ");
  // With the window at 21, the last cell shows column 100, the last dash before the "Z" in column
  // 101.
  EXPECT_EQ(Screen().charAt(80, 3), '-');
  std::string ruler(80, ' ');
  ruler[49] = '<';  // the right margin 70, 20 places to the left; the left margin 10 is gone
  EXPECT_EQ(Screen().rowText(2), ruler);

  // The window moves in steps of 20, as few as will show the cursor: column 95 fits in 21 to 100,
  // 101 needs 41 to 120, and 121 and 140 need 61 to 140. Column 80 brings the window back to 1,
  // although it was also visible from 61.
  for (const auto& [column, first] : {std::pair{95, 21}, {101, 41}, {121, 61}, {140, 61}, {80, 1}}) {
    Editor().CursorColumn = static_cast<std::int16_t>(column);
    editor::ClampCursor();
    EXPECT_EQ(Editor().FirstVisibleColumn, first) << column;
  }
  EXPECT_EQ(Screen().rowText(3, 1, 20), std::string(20, '.'));
  EXPECT_EQ(Screen().charAt(10, 2), '>');
}

TEST_F(ScreenTest, BlockIsARectangleOfColumns) {
  for (int n = 1; n <= 10; ++n) editor::PutLine(n, std::string(100, 'x'));
  MarkBlock(5, 7, 30, 50);
  editor::RedrawText();
  for (int row = 7; row <= 9; ++row) {
    ExpectAttrs(row, 1, 29, kText);
    ExpectAttrs(row, 30, 50, kHigh);
    ExpectAttrs(row, 51, 80, kText);
  }
  ExpectAttrs(6, 1, 80, kText);
  ExpectAttrs(10, 1, 80, kText);

  // Of the block columns 30 to 50, only 41 to 50 are still in the window, and they land in cells 1
  // to 10.
  Editor().FirstVisibleColumn = 41;
  editor::RedrawText();
  ExpectAttrs(7, 1, 10, kHigh);
  ExpectAttrs(7, 11, 80, kText);

  MarkBlock(5, 5, 1, 30);  // entirely left of the window
  editor::RedrawText();
  ExpectAttrs(7, 1, 80, kText);

  Editor().FirstVisibleColumn = 1;
  MarkBlock(5, 5, 1, 140);  // whole lines: all 80 cells
  editor::RedrawText();
  ExpectAttrs(7, 1, 80, kHigh);
}

TEST_F(ScreenTest, PageDisplayHighlightsRowsOfOtherPages) {
  Editor().PageDisplay = true;
  Editor().TopLine = 60;
  Editor().CursorLine = 66;
  editor::RedrawText();
  ExpectAttrs(3, 1, 80, kText);        // line 60
  ExpectAttrs(3 + 6, 1, 80, kText);    // line 66
  ExpectAttrs(3 + 7, 1, 80, kHigh);    // line 67, page 2
  ExpectAttrs(24, 1, 80, kHigh);

  Editor().CursorLine = 67;  // moving alone redraws nothing
  ExpectAttrs(3, 1, 80, kText);
  editor::RedrawText();
  ExpectAttrs(3, 1, 80, kHigh);
  ExpectAttrs(3 + 7, 1, 80, kText);
}

TEST_F(ScreenTest, WindowTopAndPageNumbers) {
  for (const auto& [line, top] : {std::pair{1, 1}, {12, 1}, {100, 88}, {9999, 9977}})
    EXPECT_EQ(editor::WindowTopFor(line), top) << line;
  Editor().ScreenRows = 50;
  EXPECT_EQ(editor::WindowTopFor(9999), 9952);

  for (const auto& [line, page] : {std::pair{1, 1}, {66, 1}, {67, 2}, {9999, 152}})
    EXPECT_EQ(editor::PageOfLine(line), page) << line;
  editor::PrinterPage page{10, 10};
  // Captures the local by reference, so the assignments below change what the hook returns.
  editor::Hooks().printerPage = [&] { return page; };
  EXPECT_EQ(editor::PageOfLine(500), 1);
  page = {6, 72};
  EXPECT_EQ(editor::PageOfLine(500), 1);
  page = {12, 2};
  EXPECT_EQ(editor::PageOfLine(21), 3);
}

TEST_F(ScreenTest, LinesOutsideTheWindowAreNotDrawn) {
  editor::ShowFullStatus();
  const std::string status = Screen().rowText(1), info = Screen().rowText(25);
  editor::ShowLine(1, 1, "xxxx");
  editor::ShowLine(25, 1, "xxxx");
  EXPECT_EQ(Screen().rowText(1), status);
  EXPECT_EQ(Screen().rowText(25), info);
}

TEST_F(ScreenTest, AltF9SwitchesToFiftyRowsAndBack) {
  for (int n = 1; n <= 200; ++n) editor::PutLine(n, "z" + std::to_string(n));
  Editor().CursorLine = 100;
  Editor().TopLine = 90;
  terminal_->pushKey(platform::keys::AltF9);
  editor::EditorPass();
  EXPECT_EQ(Editor().ScreenRows, 50);
  EXPECT_EQ(Screen().rows(), 50);
  EXPECT_EQ(Editor().TopLine, 75);  // WindowTopFor(100) with 50 rows
  EXPECT_EQ(Screen().rowText(49, 1, 4), "z121");
  EXPECT_EQ(Screen().rowText(50, 1, 80), ui::TheInfoLine().Fitted(editor::EditorInfoLine()));
  terminal_->pushKey(platform::keys::AltF9);
  editor::EditorPass();
  EXPECT_EQ(Editor().ScreenRows, 25);
  // The top is worked out anew from the cursor line, so it becomes 88 and not the 90 set at the
  // start.
  EXPECT_EQ(Editor().TopLine, 88);
  EXPECT_EQ(ui::TheInfoLine().row, 25);
}

TEST_F(ScreenTest, StoringEverySixtyFourthLineRefreshesTheFreeMemoryField) {
  editor::Store().showFreeMemory = editor::ShowFreeMemory;
  platform::Screen().writeText(60, 1, "????????", 0);
  editor::PutLine(63, "x");
  EXPECT_EQ(Screen().rowText(1, 60, 63), "????");
  editor::PutLine(64, "x");
  const long kb = (platform::Heap().totalFree() - 10000) / 1024;
  EXPECT_EQ(Screen().rowText(1, 60, 68), std::to_string(kb) + " KB  ");
  EXPECT_EQ(Screen().attrAt(60, 1), kStatus);
}

}  // namespace
}  // namespace editor_test
