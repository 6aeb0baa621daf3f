/*
 * Opens, closes, saves and copies areas of the shared text screen and compares cells with what was
 * there before. The fixture fills the screen with a pattern and makes toolkit failures throw, so
 * that FailureOf can hand back their number. Screen positions count from 1 but a Snapshot's arrays
 * from 0, so column c in row r is cells[r - 1][c - 1].
 */
#include "platform/window_toolkit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/heap.h"
#include "test_support.h"

namespace platform {
namespace {

struct ToolkitError : std::runtime_error {
  explicit ToolkitError(int n) : std::runtime_error("toolkit"), number(n) {}
  int number;
};

class WindowToolkitTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    // The base comes first, since it clears the screen and would wipe the pattern.
    PlatformTest::SetUp();
    // Throwing leaves the failed toolkit call at once and lets the test go on.
    SetToolkitFailureHandler([](int n) { throw ToolkitError(n); });
    // A screen where every cell differs, so that a wrong restore shows.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        Screen().setCell(c, r, Cell{static_cast<std::uint8_t>('A' + (c + r) % 26), static_cast<std::uint8_t>((c * r) % 256)});
  }
  // Returns 0 when nothing failed. The parameter is a bare function pointer, so just lambdas
  // without captures fit.
  int FailureOf(void (*action)()) {
    try {
      action();
    } catch (const ToolkitError& e) {
      return e.number;
    }
    return 0;
  }
};

TEST_F(WindowToolkitTest, OpenDrawsFrameShadowAndCloseRestoresEverything) {
  CellScreen::Snapshot before;
  Screen().save(before);
  // Position and shape are set before the window opens, because closing must bring back the values
  // of that moment: 7, 9 and Block, although the shape is changed to Hidden in between.
  GotoXY(7, 9);
  SetCursorShape(CursorShape::Block);

  // The numbers are left, top, right, bottom, text colour, background and frame style; the last
  // value turns the shadow on.
  OpenWindow(WindowSpec{10, 5, 20, 8, 14, 1, 2, "", true});
  const std::uint8_t attr = MakeAttr(14, 1);
  EXPECT_EQ(Screen().cell(10, 5), (Cell{201, attr}));
  EXPECT_EQ(Screen().cell(20, 5), (Cell{187, attr}));
  EXPECT_EQ(Screen().cell(10, 8), (Cell{200, attr}));
  EXPECT_EQ(Screen().cell(20, 8), (Cell{188, attr}));
  EXPECT_EQ(Screen().cell(15, 5), (Cell{205, attr}));
  EXPECT_EQ(Screen().cell(10, 6), (Cell{186, attr}));
  EXPECT_EQ(Screen().cell(15, 6), (Cell{' ', attr}));
  // Shadow: two columns to the right from the second row, one row below from the third column.
  for (int r = 6; r <= 9; ++r)
    for (int c = 21; c <= 22; ++c) {
      // The shadow changes the attribute to 8 and leaves the character below it readable.
      EXPECT_EQ(Screen().attrAt(c, r), 8) << c << "," << r;
      EXPECT_EQ(Screen().charAt(c, r), before.cells[r - 1][c - 1].ch);
    }
  for (int c = 12; c <= 20; ++c) EXPECT_EQ(Screen().attrAt(c, 9), 8) << c;
  // Three cells just outside the shadow: above its first row, left of its bottom strip and right
  // of its second column.
  EXPECT_EQ(Screen().cell(21, 5), before.cells[4][20]);
  EXPECT_EQ(Screen().cell(11, 9), before.cells[8][10]);
  EXPECT_EQ(Screen().cell(23, 6), before.cells[5][22]);
  // The inside leaves out the frame: left is 10 + 1, bottom is 8 - 1.
  Bounds inside = CurrentWindowInside();
  EXPECT_EQ(inside.left, 11);
  EXPECT_EQ(inside.bottom, 7);

  SetCursorShape(CursorShape::Hidden);
  CloseWindow();
  CellScreen::Snapshot after;
  Screen().save(after);
  // ASSERT stops at the first wrong cell; a broken restore could otherwise report up to 2000 of
  // them.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(after.cells[r][c], before.cells[r][c]) << c + 1 << "," << r + 1;
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(GetCursorShape(), CursorShape::Block);
  EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(WindowToolkitTest, FrameStyles) {
  struct Case { int style; std::uint8_t topLeft, top, side, bottomRight; };
  // Style 1 is single and 2 double. Style 3 has single horizontal and double vertical lines, style
  // 4 the reverse.
  const Case cases[] = {{1, 218, 196, 179, 217}, {2, 201, 205, 186, 188}, {3, 214, 196, 186, 189}, {4, 213, 205, 179, 190}};
  for (const Case& c : cases) {
    OpenWindow(WindowSpec{1, 1, 10, 4, 7, 0, c.style, "", false});
    EXPECT_EQ(CharAt(1, 1), c.topLeft) << c.style;
    EXPECT_EQ(CharAt(5, 1), c.top) << c.style;
    EXPECT_EQ(CharAt(1, 2), c.side) << c.style;
    EXPECT_EQ(CharAt(10, 4), c.bottomRight) << c.style;
    CloseWindow();
  }
  // Style 0 draws no frame, so the inside begins at the window's own left edge.
  OpenWindow(WindowSpec{1, 1, 10, 4, 7, 0, 0, "", false});
  EXPECT_EQ(CharAt(1, 1), ' ');
  EXPECT_EQ(CurrentWindowInside().left, 1);
  CloseWindow();
}

TEST_F(WindowToolkitTest, TitlesLeftCentredAndRight) {
  struct Case { const char* title; int column; const char* shown; };
  // The window is 11 columns wide. A title without a prefix starts right after the corner, M/
  // centres it at 10 + (11 - 3) / 2 = 14, and R/ ends it at 19, just before the right corner. The
  // prefix is not shown.
  const Case cases[] = {{"Abc", 11, "Abc"}, {"M/Abc", 14, "Abc"}, {"R/Abc", 17, "Abc"}};
  for (const Case& c : cases) {
    OpenWindow(WindowSpec{10, 3, 20, 6, 15, 1, 1, c.title, false});
    EXPECT_EQ(Screen().rowText(3, c.column, c.column + 2), c.shown) << c.title;
    EXPECT_EQ(CharAt(c.column - 1, 3), c.column - 1 == 10 ? 218 : 196) << c.title;
    CloseWindow();
  }
  // A title of 50 characters is cut to 40, so it fills columns 2 to 41 and the frame line goes on
  // at 42.
  OpenWindow(WindowSpec{1, 3, 80, 6, 15, 1, 1, std::string(50, 'x'), false});
  EXPECT_EQ(Screen().rowText(3, 2, 41), std::string(40, 'x'));
  EXPECT_EQ(CharAt(42, 3), 196);
  CloseWindow();
}

TEST_F(WindowToolkitTest, FailuresStopWithTheirNumbers) {
  EXPECT_EQ(FailureOf([] { CloseWindow(); }), NoWindowOpen);
  EXPECT_EQ(FailureOf([] { ReleaseScreen(2); }), EmptySlotReleased);
  for (int i = 0; i < MaxWindows; ++i) OpenWindow(WindowSpec{1 + i, 1, 10 + i, 5, 7, 0, 1, "", true});
  EXPECT_EQ(OpenWindowCount(), 30);
  EXPECT_EQ(FailureOf([] { OpenWindow(WindowSpec{}); }), TooManyWindows);
  // Drops the 30 open windows, so that the next failure comes from the memory and not from the
  // window count.
  ResetWindowToolkit();
  std::int64_t budget = Heap().budget();
  // Leaves room for 10, too little to keep what lies under a window of 10 by 5 cells. The budget
  // is shared, so the old value is put back below.
  Heap().setBudget(Heap().used() + 10);
  EXPECT_EQ(FailureOf([] { OpenWindow(WindowSpec{1, 1, 10, 5, 7, 0, 1, "", true}); }), OutOfMemory);
  Heap().setBudget(budget);
}

TEST_F(WindowToolkitTest, SavedScreensAndCopies) {
  CellScreen::Snapshot before;
  Screen().save(before);
  std::int64_t used = Heap().used();
  SaveScreen(3);
  Screen().clear(0);
  // Copies columns 5 to 7 of rows 2 and 3 to 60, 20. The last source cell 7, 3 lands on 62, 21,
  // and 63, 21 stays blank.
  CopyFromSlot(3, 5, 2, 7, 3, 60, 20);
  EXPECT_EQ(Screen().cell(60, 20), before.cells[1][4]);
  EXPECT_EQ(Screen().cell(62, 21), before.cells[2][6]);
  EXPECT_EQ(Screen().cell(63, 21), (Cell{' ', 0}));
  RestoreScreen(3);
  EXPECT_EQ(Screen().cell(40, 12), before.cells[11][39]);
  // Restoring leaves the slot filled; its memory comes back with the release, as the comparison
  // with used shows.
  ReleaseScreen(3);
  EXPECT_EQ(Heap().used(), used);
}

// Text that is too long loses its end, but a number keeps its digits and outgrows the width. An
// odd space when centring goes to the right: 5 - 2 = 3 splits into 1 and 2.
TEST(Padding, Widths) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadCentre("ab", 5), " ab  ");
  EXPECT_EQ(PadCentre("abcdef", 3), "abc");
  EXPECT_EQ(NumberText(42, 4), "  42");
  EXPECT_EQ(NumberText(12345, 3), "12345");
  EXPECT_EQ(NumberText(-7, 3), " -7");
}

TEST_F(WindowToolkitTest, RowModesFollowTheTerminal) {
  struct Case { int available; int asked; int result; };
  // A request above 25 gets 50 rows if the terminal has them, else 43, else 25: asking for 43 of
  // 50 gives 50, and asking for 50 of 30 gives 25. A request for 25 stays 25.
  const Case cases[] = {{50, 50, 50}, {50, 43, 50}, {45, 50, 43}, {30, 50, 25}, {50, 25, 25}};
  for (const Case& c : cases) {
    Fresh(c.available);
    EXPECT_EQ(SetScreenRows(c.asked), c.result) << c.available << " " << c.asked;
    EXPECT_EQ(ScreenRows(), c.result);
  }
}

}  // namespace
}  // namespace platform
