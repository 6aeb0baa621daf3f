/*
 * Drives the ASCII character table with queued key presses and checks the chosen code, the page it
 * remembers and what it draws. Input is queued before the call because the picker returns only
 * once it has closed, so the drawn table is read from a copy taken while it waits for a key. The
 * page start in ui::AsciiTables() outlives the call and can be compared afterwards. Later tests
 * reach the table through the key reader and through ui::ChooseAsciiChar.
 */
#include <algorithm>
#include <vector>

#include "picker_fixture.h"
#include "ui/info_line.h"

namespace ui_test {
namespace {

class AsciiTableTest : public PickerTest {
 protected:
  // The character is both start value and result: Enter stores the choice and returns true, Escape
  // leaves it alone and returns false.
  bool Pick(std::uint8_t& character, const std::vector<std::uint8_t>& keyCodes) {
    for (std::uint8_t k : keyCodes) Key(k);
    return ui::PickAsciiChar(character);
  }
};

TEST_F(AsciiTableTest, OpensOnThePageOfTheCharacter) {
  ScreenWhileWaiting seen;
  std::uint8_t c = 'A';
  EXPECT_TRUE(Pick(c, {keys::Enter}));
  EXPECT_EQ(c, 'A');
  ASSERT_TRUE(seen.taken());
  // Frame 56,4 .. 74,22; the code at column 68 of the title line.
  EXPECT_EQ(seen.cell(56, 4).ch, 0xDA);
  EXPECT_EQ(seen.cell(74, 22).ch, 0xD9);
  EXPECT_NE(seen.row(4, 57, 73).find("ASCII #"), std::string::npos);
  EXPECT_EQ(seen.row(4, 68, 70), " 65");
  // Page 64..127: "@" first, 127 last, every second column and row.
  EXPECT_EQ(seen.cell(58, 6).ch, '@');
  EXPECT_EQ(seen.cell(60, 6).ch, 'A');
  // Code 127 has offset 63 on page 64, that is column 58 + 2 * 7 and row 6 + 2 * 7.
  EXPECT_EQ(seen.cell(72, 20).ch, 127);
  EXPECT_EQ(seen.cell(58, 6).attr, WhiteOnCyan);
  // The marker box around "A" in red on cyan.
  EXPECT_EQ(seen.cell(59, 5).ch, 0xDA);
  EXPECT_EQ(seen.cell(61, 7).ch, 0xD9);
  EXPECT_EQ(seen.cell(59, 6).attr, 0x34);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

struct MoveCase {
  const char* name;
  std::uint8_t start;
  std::vector<std::uint8_t> keys;
  std::uint8_t result;
  int page;
};

class AsciiMoveTest : public AsciiTableTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AsciiMoveTest, Moves) {
  std::uint8_t c = GetParam().start;
  std::vector<std::uint8_t> k = GetParam().keys;
  k.push_back(keys::Enter);
  EXPECT_TRUE(Pick(c, k));
  EXPECT_EQ(c, GetParam().result);
  EXPECT_EQ(ui::AsciiTables().pageStart, GetParam().page);
}

// A page holds 64 codes in rows of eight, so Down adds 8 and PgDn 64; a step past 0 or 255 is
// ignored, as 250 + 8 = 258 stays at 250. Stepping off the page moves its start by 8: 127 and Tab
// give 128 on page 72, offset 56. PgDn then gives page 136; the next would start at 200, is held
// at 192 and keeps the offset, hence 248.
INSTANTIATE_TEST_SUITE_P(
    Keys, AsciiMoveTest,
    ::testing::Values(MoveCase{"RightFrom255Stays", 255, {keys::Right}, 255, 192},
                      MoveCase{"DownFrom250Stays", 250, {keys::Down}, 250, 192},
                      MoveCase{"DownTo254", 246, {keys::Down}, 254, 192},
                      MoveCase{"LeftFrom0Stays", 0, {keys::Left}, 0, 0},
                      MoveCase{"UpFrom3Stays", 3, {keys::Up}, 3, 0},
                      MoveCase{"RightLeavingThePageMovesItByEight", 127, {keys::Tab}, 128, 72},
                      MoveCase{"LeftLeavingThePageMovesItBack", 72, {keys::Down, keys::Down, keys::Left}, 87, 64},
                      MoveCase{"PgDnKeepsTheGridPosition", 65, {keys::PgDn}, 129, 128},
                      MoveCase{"PgDnStopsAtPage192", 65, {keys::PgDn, keys::PgDn, keys::PgDn}, 193, 192},
                      MoveCase{"PgDnFromAnOddPage", 127, {keys::Tab, keys::PgDn, keys::PgDn}, 248, 192},
                      MoveCase{"PgUpOnPageZeroStays", 5, {keys::PgUp}, 5, 0},
                      MoveCase{"PgUpFromAnOddPageToPageZero", 127, {keys::Tab, keys::PgUp, keys::PgUp}, 56, 0},
                      MoveCase{"HomeAndEnd", 100, {keys::End}, 255, 192},
                      MoveCase{"Home", 100, {keys::Home}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsciiTableTest, EscapeKeepsTheCharacterAndThePageShownBefore) {
  std::uint8_t c = 'A';
  EXPECT_TRUE(Pick(c, {keys::Enter}));
  // This call has already scrolled to page 128 when Escape arrives, so the 64 below is the page
  // put back.
  EXPECT_FALSE(Pick(c, {keys::PgDn, keys::Right, keys::Escape}));
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(ui::AsciiTables().pageStart, 64);
}

TEST_F(AsciiTableTest, CtrlAActsOnlyWhileATextIsEditedAndNeverTwice) {
  Key(keys::CtrlA);
  EXPECT_EQ(platform::ReadKeyCode(), keys::CtrlA);

  platform::Keyboard().ctrlAActive = true;
  int most = 0;
  // The hook writes to a local variable, so it must be removed before the test returns.
  int id = platform::AddTickHook([&most] { most = std::max(most, platform::OpenWindowCount()); });
  ScreenWhenShown info("ASCII-Zeichen Auswahlbox");
  std::string bottom = Row(25);
  // The first Ctrl+A opens the table, the second arrives while it is open and must not open
  // another, and End with Enter makes 255 the key read.
  for (std::uint8_t k : {keys::CtrlA, keys::CtrlA, keys::End, keys::Enter}) Key(k);
  EXPECT_EQ(platform::ReadKeyCode(), 255);
  platform::RemoveTickHook(id);
  EXPECT_EQ(most, 1);
  ASSERT_TRUE(info.taken());
  EXPECT_EQ(info.row(25).find("ASCII-Zeichen Auswahlbox      \xBA \x18\x19\x1B\x1A Ausw\x84hlen"), 1u);
  EXPECT_EQ(Row(25), bottom);

  Key(keys::CtrlA);
  Key(keys::Escape);
  EXPECT_EQ(platform::ReadKeyCode(), 0);
}

TEST_F(AsciiTableTest, ChooseAsciiCharForTheEditor) {
  Key(keys::Escape);
  EXPECT_EQ(ui::ChooseAsciiChar('F'), 'F');
  Key(keys::End);
  Key(keys::Enter);
  EXPECT_EQ(ui::ChooseAsciiChar('F'), ' ');  // 255 types as a blank
  Key(keys::Right);
  Key(keys::Enter);
  EXPECT_EQ(ui::ChooseAsciiChar('F'), 'G');
}

TEST_F(AsciiTableTest, HelpBoxLinesAreFortyWide) {
  ScreenWhenShown help("Hilfe zur ASCII-Zeichen-Auswahl");
  std::uint8_t c = 0;
  Pick(c, {keys::F1, keys::Enter});
  ASSERT_TRUE(help.taken());
  int row = help.rowOf("Hilfe zur ASCII-Zeichen-Auswahl");
  EXPECT_EQ(help.row(row + 2).find("\x18\x19\x1B\x1A...: Auswahlrahmen bewegen          "), 19u);
  // The literal is split after \x9A because the following "b" would be read as another hex digit.
  EXPECT_EQ(help.row(row + 8).find("ESC....: Beenden ohne \x9A" "bernahme         "), 19u);
}

}  // namespace
}  // namespace ui_test
