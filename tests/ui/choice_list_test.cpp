#include <vector>

#include "picker_fixture.h"

namespace ui_test {
namespace {

class ChoiceListTest : public PickerTest {
 protected:
  // The driver menu's pattern: a hot letter marked with "|", a separator, two "Z" items.
  std::vector<std::string> items_ = {"|Laden", "|Speichern", "-", "|Zur\x81" "ck", "|Zeichensatz", "-"};

  int Choose(std::vector<std::uint8_t> keyCodes) {
    for (std::uint8_t k : keyCodes) term().pushKey(k, k >= 32 && k < 127);
    return ui::ChoiceList(items_);
  }
};

TEST_F(ChoiceListTest, LayoutSeparatorsAndHotLetters) {
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  EXPECT_EQ(ui::ChoiceList(items_), 0);
  ASSERT_TRUE(seen.taken());
  // w = 12 ("|Zeichensatz"), n = 6: frame 31..46 x 9..16.
  EXPECT_EQ(seen.cell(31, 9).ch, 0xDA);
  EXPECT_EQ(seen.cell(46, 16).ch, 0xD9);
  EXPECT_EQ(seen.row(10, 32, 45), "\x10" "Laden       \x11");
  EXPECT_EQ(seen.cell(32, 10).attr, BlackOnGrey);
  // "|" removed, a blank added; the hot letter drawn in its colour.
  EXPECT_EQ(seen.row(11, 32, 45), " Speichern    ");
  EXPECT_EQ(seen.cell(33, 11).attr, 0x0F);
  EXPECT_EQ(seen.cell(34, 11).attr, 0x07);
  EXPECT_EQ(seen.row(12, 31, 46), "\xC3" + std::string(14, '\xC4') + "\xB4");
  EXPECT_EQ(seen.cell(47, 10).attr, 0x08);
  // The caller's items were padded to the widest.
  EXPECT_EQ(items_[0], "|Laden      ");
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  EXPECT_EQ(Row(12), std::string(80, ' '));
}

struct ChoiceCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  int result;
  int lastChoice;
};

class ChoiceKeyTest : public ChoiceListTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceKeyTest, Chooses) {
  EXPECT_EQ(Choose(GetParam().keys), GetParam().result);
  EXPECT_EQ(ui::LastChoice(), GetParam().lastChoice);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChoiceKeyTest,
    ::testing::Values(
        ChoiceCase{"HotLetterChoosesTheFirstOfTwo", {'z'}, 4, 4},
        ChoiceCase{"HotLetterAfterBar", {'S'}, 2, 2},
        ChoiceCase{"DownSkipsTheSeparator", {keys::Down, keys::Down, keys::Enter}, 4, 4},
        ChoiceCase{"SeparatorLastThenWrapLandsOnFirst", {keys::Up, keys::Down, keys::Enter}, 1, 1},
        ChoiceCase{"UpFromFirstWrapsPastTheSeparator", {keys::Up, keys::Enter}, 5, 5},
        ChoiceCase{"TabMovesOn", {keys::Tab, keys::Enter}, 2, 2},
        ChoiceCase{"MouseDownStopsBeforeTrailingSeparator",
                   {keys::MouseDown, keys::MouseDown, keys::MouseDown, keys::MouseDown, keys::MouseDown,
                    keys::MouseLeftButton},
                   5, 5},
        ChoiceCase{"EscapeKeepsTheHighlightAsLastChoice", {keys::Down, keys::Escape}, 0, 2},
        ChoiceCase{"RightButtonCancels", {keys::MouseRightButton}, 0, 1},
        ChoiceCase{"LetterWithoutItemDoesNothing", {'Q', keys::Enter}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoiceListTest, ItemWithoutBarOrCapitalHasNoHotLetter) {
  EXPECT_EQ(ui::ChoiceHotLetter("abc"), 0);
  EXPECT_EQ(ui::ChoiceHotLetter("\x84nderung 12"), 0);
  EXPECT_EQ(ui::ChoiceHotLetter("eine Karte"), 'K');
  EXPECT_EQ(ui::ChoiceHotLetter("Erste |zweite"), 'Z');
  EXPECT_EQ(ui::ChoiceHotLetter("|1 Eins"), '1');
}

TEST_F(ChoiceListTest, RememberChoiceOpensOnLastChoiceOrTheItemAboveASeparator) {
  ui::RememberChoice() = true;
  ui::LastChoice() = 3;  // a separator
  EXPECT_EQ(Choose({keys::Enter}), 2);
  ui::LastChoice() = 40;  // beyond the list: the last item, itself a separator, so item 5
  EXPECT_EQ(Choose({keys::Enter}), 5);
  ui::RememberChoice() = false;
  EXPECT_EQ(Choose({keys::Enter}), 1);
}

TEST_F(ChoiceListTest, ColumnsMarkTheFrameAboveAndBelow) {
  std::vector<std::string> table = {"A \xB3 B", "C \xB3 D"};
  ScreenWhileWaiting seen;
  Key(keys::Escape);
  ui::ChoiceList(table);
  // w = 5, n = 2: frame 35..43 x 11..14; the bar at offset 2 of the text.
  EXPECT_EQ(seen.cell(39, 11).ch, 0xC2);
  EXPECT_EQ(seen.cell(39, 14).ch, 0xC1);
}

TEST_F(ChoiceListTest, OnlySeparatorsChooseNothing) {
  std::vector<std::string> lines = {"-", "\xC4\xC4"};
  EXPECT_EQ(ui::ChoiceList(lines), 0);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(ChoiceListTest, ClickChoosesTheItemAndIgnoresSeparatorsAndTheFrame) {
  Fresh(25, true);
  FreshPickers();
  ASSERT_TRUE(ui::PointerMouse());
  // Rows 10 to 15 hold the items; row 12 is a separator, column 31 the frame.
  for (auto [column, row] : {std::pair{36, 12}, std::pair{31, 13}, std::pair{36, 13}}) {
    term().pushMouse(column, row, true, false);
    term().pushMouse(column, row, false, false);
  }
  EXPECT_EQ(ui::ChoiceList(items_), 4);
  // The right button closes with 0, also over an item, and leaves the highlight where it was.
  for (int column : {60, 36}) {
    term().pushMouse(column, 11, false, true);
    term().pushMouse(column, 11, false, false);
    EXPECT_EQ(ui::ChoiceList(items_), 0) << column;
    EXPECT_EQ(ui::LastChoice(), 1) << column;
  }
}

}  // namespace
}  // namespace ui_test
