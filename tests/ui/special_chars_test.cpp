/*
 * Drives the special character picker with queued keys and checks the code it returns, the screen
 * it draws while waiting, and the Ctrl+S path through the keyboard read. Keys are queued first
 * because the call that follows consumes them before it returns. The picker remembers its
 * selection between calls, so the order of picks within a test matters.
 */
#include <vector>

#include "picker_fixture.h"

namespace ui_test {
namespace {

class SpecialCharsTest : public PickerTest {
 protected:
  std::uint8_t Pick(const std::vector<std::uint8_t>& keyCodes) {
    for (std::uint8_t k : keyCodes) Key(k);
    return ui::PickSpecialChar();
  }
};

TEST_F(SpecialCharsTest, WindowGridPointerAndHints) {
  // Must exist before the pick: the window is closed on return, so the checks below need the
  // screen as it was during the wait.
  ScreenWhileWaiting seen;
  EXPECT_EQ(Pick({keys::Right, keys::Right, keys::Down, keys::Enter}), 149);
  ASSERT_TRUE(seen.taken());
  EXPECT_EQ(seen.cell(20, 7).ch, 0xDA);
  EXPECT_EQ(seen.cell(62, 16).ch, 0xD9);
  EXPECT_EQ(seen.row(7, 21, 33), "Sonderzeichen");
  // The selected cell white on black with a blank each side; the pointer above it.
  EXPECT_EQ(seen.row(9, 22, 26), " \x84 \x83 ");
  EXPECT_EQ(seen.cell(23, 9).attr, WhiteOnBlack);
  EXPECT_EQ(seen.cell(25, 9).attr, WhiteOnCyan);
  EXPECT_EQ(seen.row(11, 23, 26), "\x94 \x93 ");
  EXPECT_EQ(seen.cell(23, 8).ch, 0x19);
  EXPECT_EQ(seen.row(9, 57, 60), "\xA1 \xAD ");
  EXPECT_EQ(seen.row(11, 59, 60), "\xA8 ");
  EXPECT_EQ(seen.row(14, 23, 42), " Enter = \x9A" "bernehmen ");
  EXPECT_EQ(seen.cell(23, 14).attr, BlackOnGrey);
  EXPECT_EQ(seen.row(14, 45, 58), " ESC = Zur\x81" "ck ");
  EXPECT_EQ(seen.row(25).find("Sonderzeichentabelle          \xBA"), 1u);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

TEST_F(SpecialCharsTest, ReopensOnTheLastChoiceAndStopsAtTheEdges) {
  EXPECT_EQ(Pick({keys::Right, keys::Right, keys::Down, keys::Enter}), 149);
  EXPECT_EQ(Pick({keys::Enter}), 149);
  // From 149, Up and two Lefts reach 132 in the corner; the third Left must have no effect.
  EXPECT_EQ(Pick({keys::Up, keys::Left, keys::Left, keys::Left, keys::Enter}), 132);
  std::vector<std::uint8_t> right(20, keys::Right);
  right.push_back(keys::Enter);
  EXPECT_EQ(Pick(right), 173);
  EXPECT_EQ(Pick({keys::Tab, keys::MouseDown, keys::Enter}), 168);
}

TEST_F(SpecialCharsTest, CtrlSTypesTheCharacterAndEscapeTypesNothing) {
  for (std::uint8_t k : {keys::CtrlS, keys::Down, keys::Enter}) Key(k);
  EXPECT_EQ(platform::ReadKeyCode(), 148);
  for (std::uint8_t k : {keys::CtrlS, keys::Escape}) Key(k);
  EXPECT_EQ(platform::ReadKeyCode(), 0);
}

TEST_F(SpecialCharsTest, CtrlSInsideThePickerDoesNotOpenItAgain) {
  int most = 0;
  // A nested picker would raise the maximum to 2. The hook refers to a local, so it has to be
  // removed before the test ends.
  int id = platform::AddTickHook([&most] { most = std::max(most, platform::OpenWindowCount()); });
  for (std::uint8_t k : {keys::CtrlS, keys::CtrlS, keys::Right, keys::Enter}) Key(k);
  EXPECT_EQ(platform::ReadKeyCode(), 131);
  platform::RemoveTickHook(id);
  EXPECT_EQ(most, 1);
}

}  // namespace
}  // namespace ui_test
