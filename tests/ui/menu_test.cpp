/*
 * Runs pull-down menus against queued keys and mouse events and checks the chosen item, the cells
 * drawn and the number of open boxes. RunPullDownMenu reads its items from one string and reports
 * through its arguments: the selection is written back, and so is the position when the user moves
 * the box. A box stays open after a choice until ClosePullDownMenu restores what it covered.
 * Calling with selection 0 opens a new level, while calling with the earlier selection goes on in
 * the open box. The failure handler of the fixture turns menu errors into MenuFailure exceptions.
 */
#include <vector>

#include "picker_fixture.h"

namespace ui_test {
namespace {

using namespace std::string_literals;

// Items as the program's menus write them: padded, each followed by "\", ended by byte 0.
const std::string ThreeItems = "Editieren\\Laden    \\Exit     \\\0"s;

class MenuTest : public PickerTest {
 protected:
  // The threshold is set after the base class has reset the menu state. With 1 the three items
  // stand on neighbouring rows, which the row numbers in most tests rely on.
  void SetUp() override {
    PickerTest::SetUp();
    ui::SetMenuSpacingThreshold(1);
  }

  // The selection is a local copy that the menu overwrites and Run returns. The members left_ and
  // top_ are changed in place, so a test can read the final position from them.
  int Run(const std::string& items, int selection = 0, const std::string& title = "M,[Menu]") {
    ui::RunPullDownMenu(selection, left_, top_, title, items);
    return selection;
  }

  int left_ = 10, top_ = 4;
};

TEST_F(MenuTest, BoxItemsBarHotLettersAndTitle) {
  ScreenWhileWaiting seen;
  Key(keys::Enter);
  EXPECT_EQ(Run(ThreeItems), 1);
  ASSERT_TRUE(seen.taken());
  // Frame style 3 from 10,4 to 10+9+5, 4+3+1 while the menu runs.
  EXPECT_EQ(seen.cell(10, 4).ch, 0xD6);
  EXPECT_EQ(seen.cell(24, 8).ch, 0xBD);
  // Of "M,[Menu]" the part behind the comma appears in the frame: 6 characters centred in 15
  // columns start at 10 + 4 = 14.
  EXPECT_EQ(seen.row(4, 14, 19), "[Menu]");
  // The selected item between the triangles in the bar colours.
  EXPECT_EQ(seen.row(5, 12, 22), "\x10" "Editieren\x11");
  EXPECT_EQ(seen.cell(12, 5).attr, BlackOnGrey);
  // Others with a blank each side, the hot letter in white.
  EXPECT_EQ(seen.row(6, 12, 22), " Laden     ");
  EXPECT_EQ(seen.cell(13, 6).attr, 0x0F);
  EXPECT_EQ(seen.cell(14, 6).attr, 0x07);
  EXPECT_EQ(seen.cell(25, 6).attr, 0x08);  // shadow
  // After the choice the frame is single and the box stays open.
  EXPECT_EQ(platform::Screen().charAt(10, 4), 0xDA);
  EXPECT_EQ(ui::MenuDepth(), 1);
  ui::ClosePullDownMenu();
  EXPECT_EQ(ui::MenuDepth(), 0);
  EXPECT_EQ(Row(5), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 6), 0x07);
}

TEST_F(MenuTest, FewItemsBelowTheThresholdAreDoubleSpaced) {
  // Three items are fewer than 5, so a blank row goes before each of them.
  ui::SetMenuSpacingThreshold(5);
  Key(keys::Down);
  Key(keys::Enter);
  EXPECT_EQ(Run(ThreeItems), 2);
  // Item i on row 4 + 2i; bottom row 4 + 6 + 1 + 1.
  EXPECT_EQ(Row(8, 13, 17), "Laden");
  EXPECT_EQ(platform::Screen().charAt(10, 12), 0xC0);
}

// One run of the menu: the keys to queue, then the item number, counted from 1, and the exit code
// expected after them.
struct KeyCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  int selection;
  std::uint8_t dialogExit;
};

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeyTest, ChoosesItem) {
  // The s suffix keeps the closing byte 0 in the string; a plain literal would be cut off there.
  // The lower-case "exit" has no capital, so its hot letter is the blank, and 'e' has two
  // candidates, items 1 and 4.
  const std::string items = "Editieren\\Laden    \\exit     \\Exit     \\\0"s;
  for (std::uint8_t k : GetParam().keys) term().pushKey(k, k >= 32 && k < 127);
  EXPECT_EQ(Run(items), GetParam().selection);
  EXPECT_EQ(ui::DialogExit(), GetParam().dialogExit);
}

// Cursor keys wrap but mouse moves stop at the ends: from item 1 MouseUp changes nothing and
// MouseDown leads to 2. Escape answers with the last item, here 4, and PgDn goes to that item
// without choosing it.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(
        KeyCase{"HotLetterTakesTheFirstOfTwo", {'e'}, 1, 0},
        KeyCase{"HotLetterInCapitals", {'L'}, 2, 0},
        KeyCase{"BlankIsTheHotLetterOfAnItemWithoutCapital", {' '}, 3, 0},
        KeyCase{"DigitsAreNoHotLetters", {'1', keys::Enter}, 1, 0},
        KeyCase{"EscapeSelectsTheLastItem", {keys::Escape}, 4, 1},
        KeyCase{"RightButtonActsAsEscape", {keys::MouseRightButton}, 4, 1},
        KeyCase{"DownWrapsFromLastToFirst", {keys::End, keys::Down, keys::Enter}, 1, 0},
        KeyCase{"UpWrapsFromFirstToLast", {keys::Up, keys::Enter}, 4, 0},
        KeyCase{"PgDnOnlyMovesTheBar", {keys::PgDn, keys::Up, keys::Enter}, 3, 0},
        KeyCase{"MouseMovesDoNotWrap", {keys::MouseUp, keys::MouseDown, keys::MouseLeftButton}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, HookSeesEveryKeyAndMayStopTheMenu) {
  std::vector<std::pair<std::uint8_t, int>> seen;
  // The hook runs before the menu acts on the key, so Down is recorded with item 1 and Alt-X with
  // item 2. It also sees keys the menu ignores, such as F4.
  ui::SetMenuHook([&seen](std::uint8_t& key, int item) {
    seen.emplace_back(key, item);
    if (key == keys::AltX) ui::StopPullDownMenu();
  });
  Key(keys::F4);  // ignored by the menu
  Key(keys::Down);
  Key(keys::AltX);
  // The bar stood on item 2, but stopping from the hook answers with the last item and still
  // counts as confirmed.
  EXPECT_EQ(Run(ThreeItems), 3);
  EXPECT_EQ(ui::DialogExit(), ui::ExitConfirmed);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(keys::F4, 1));
  EXPECT_EQ(seen[1], std::make_pair(keys::Down, 1));
  EXPECT_EQ(seen[2], std::make_pair(keys::AltX, 2));
}

TEST_F(MenuTest, CalledAgainWithItsSelectionRedrawsTheSameBox) {
  Key(keys::Enter);
  Run(ThreeItems);
  platform::Screen().writeText(12, 6, "xx", 0x07);
  Key(keys::Enter);
  // Passing the old selection reuses the open box: the depth stays 1 and the "xx" is painted over.
  // The background is not saved a second time, so one close clears the row.
  EXPECT_EQ(Run(ThreeItems, 2), 2);
  EXPECT_EQ(ui::MenuDepth(), 1);
  EXPECT_EQ(Row(6, 12, 22), "\x10" "Laden    \x11");
  ui::ClosePullDownMenu();
  EXPECT_EQ(Row(6), std::string(80, ' '));
}

TEST_F(MenuTest, SubmenuNestsAndClosesBackToItsParent) {
  Key(keys::Enter);
  Run(ThreeItems);
  // Taken after the choice, when the parent already has its single frame; the submenu covers the
  // parent from column 20 on.
  std::string parentRow = Row(5);
  int subLeft = 20, subTop = 5, sub = 0;
  Key(keys::Enter);
  ui::RunPullDownMenu(sub, subLeft, subTop, "M,[Sub]", "Eins\\Zwei\\\0"s);
  EXPECT_EQ(ui::MenuDepth(), 2);
  ui::ClosePullDownMenu();
  EXPECT_EQ(Row(5), parentRow);
  EXPECT_EQ(Row(7, 25, 40), std::string(16, ' '));
}

TEST_F(MenuTest, DigitKeysMoveTheBoxAndUncoverWhatWasBelow) {
  platform::Screen().writeText(10, 4, "UNTER", 0x1E);
  // '6' moves the box one column right and '2' one row down, from 10,4 to 11,5.
  Key('6');
  Key('2');
  Key(keys::Enter);
  Run(ThreeItems);
  EXPECT_EQ(left_, 11);
  EXPECT_EQ(top_, 5);
  EXPECT_EQ(Cells(10, 4, 5), "UNTER");
  EXPECT_EQ(Attr(10, 4), 0x1E);
  EXPECT_EQ(platform::Screen().charAt(11, 5), 0xDA);
  EXPECT_EQ(Cells(14, 7, 5), "Laden");
  EXPECT_EQ(Attr(26, 7), 0x08);  // the shadow moved along
  // Column 10, row 8 was the lower left corner of the box before it moved.
  EXPECT_EQ(Cells(10, 8, 1), " ");
  EXPECT_EQ(Attr(10, 8), 0x07);
}

TEST_F(MenuTest, MoveLockIgnoresTheDigitKeys) {
  ui::SetMenuMoveLock(true);
  Key('6');
  Key('8');
  Key(keys::Enter);
  Run(ThreeItems);
  EXPECT_EQ(left_, 10);
  EXPECT_EQ(top_, 4);
}

TEST_F(MenuTest, BoxStopsAtTheScreenEdges) {
  left_ = 1;
  top_ = 2;
  Key('4');
  Key('8');
  Key(keys::Enter);
  Run(ThreeItems);
  EXPECT_EQ(left_, 1);
  // Row 2 is the highest place for a box, so '8' does not move it to row 1.
  EXPECT_EQ(top_, 2);
}

TEST_F(MenuTest, MalformedItemStringEndsWithTheMark) {
  // The backslash behind the last item is missing. The inner handler checks the text and throws
  // again, so that the outer check can confirm the type.
  EXPECT_THROW(
      {
        try {
          Run("Eins\\Zwei"s + '\0');
        } catch (const MenuFailure& f) {
          EXPECT_STREQ(f.what(), "#0!");
          throw;
        }
      },
      MenuFailure);
}

TEST_F(MenuTest, AnEighthLevelEndsWithMaxMenu) {
  // Run starts with selection 0 each time and nothing is closed, so each pass adds a level. The
  // eighth call has no key queued because it must fail before it waits.
  for (int level = 1; level <= ui::MaxMenuDepth; ++level) {
    Key(keys::Enter);
    Run(ThreeItems);
  }
  EXPECT_EQ(ui::MenuDepth(), 7);
  try {
    Run(ThreeItems);
    FAIL() << "no failure";
  } catch (const MenuFailure& f) {
    EXPECT_STREQ(f.what(), "MaxMenu!");
  }
}

TEST(MenuHotLetter, FirstCapitalOrBlank) {
  EXPECT_EQ(ui::MenuHotLetter("foRmatieren"), 'R');
  EXPECT_EQ(ui::MenuHotLetter("l\x94schen 123"), ' ');
  EXPECT_EQ(ui::MenuHotLetter("\x8E" "nderung"), ' ');  // umlauts are never hot letters
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(MenuTest, MouseButtonsWorkAsKeysWhereverThePointerIs) {
  Fresh(25, true);
  FreshPickers();
  // Comes last because FreshPickers resets the menu state. The clicks at 70,20 are far outside the
  // box, yet left acts as Enter and right as Escape.
  ui::SetMenuSpacingThreshold(1);
  term().pushMouse(70, 20, true, false);
  term().pushMouse(70, 20, false, false);
  EXPECT_EQ(Run(ThreeItems), 1);
  EXPECT_EQ(ui::DialogExit(), ui::ExitConfirmed);
  EXPECT_TRUE(platform::Mouse().pointerMode);  // given back
  term().pushMouse(70, 20, false, true);
  term().pushMouse(70, 20, false, false);
  EXPECT_EQ(Run(ThreeItems, 1), 3);
  EXPECT_EQ(ui::DialogExit(), ui::ExitCancelled);
}

}  // namespace
}  // namespace ui_test
