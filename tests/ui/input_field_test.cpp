/*
 * Feeds queued keys to the masked input fields and compares the resulting value, the screen cells
 * and the exit code. EditField works at the cursor position and changes the value passed to it;
 * InputLine puts a box and a prompt around such a field, and EditWord and InputWord turn its
 * digits into a number. DialogExit tells how the last field ended: 0 for accepted, 1 for
 * cancelled, 2 for left upwards and 3 for left downwards. Switches such as UpDownExits and the
 * shared text area outlive a call, so several tests check that they are handed back.
 */
#include <vector>

#include "dialog_fixture.h"
#include "ui/input_field.h"
#include "ui/input_line.h"

namespace ui_test {
namespace {

class InputFieldTest : public DialogTest {
 protected:
  // Edits value at column 10, row 5 under the mask.
  std::string Edit(std::string_view mask, std::string value = "", int maxLength = 255) {
    // EditField takes its place from the cursor, so this must come first. The value is this
    // function's own copy, which lets a test pass literals and compare the returned result.
    platform::GotoXY(10, 5);
    ui::EditField(mask, value, maxLength);
    return value;
  }
};

TEST(MaskAccepts, Table) {
  struct Case {
    char mask;
    std::string accepted, refused;
  };
  const std::vector<Case> cases = {
      {'9', "0123456789", "a +-,\x81"},
      {'Z', "09 +-", "a,.\x81"},
      {'A', "AZaz ", "09-\x81\x8E"},
      {'N', "09AZaz", " -\x81_"},
      {'F', "!#$%&'()-09@AZ^_`az{}\x81\x84\x8E\x94\x99\x9A\xE1", " *?./\\:\"<>|+,;=[]~\x82"},
      {'X', " ~Az09\x81\x84\x8E\x94\x99\x9A\xE1", "\x7F\x82\xB3\x10\x1F"},
      {'*', "a \x01\xB3\xFF", ""},
  };
  for (const Case& c : cases) {
    // The cast keeps bytes from 0x80 up positive where char is signed; without it 0x81 would be
    // reported as -127.
    for (char ch : c.accepted) EXPECT_TRUE(ui::MaskAccepts(c.mask, static_cast<std::uint8_t>(ch))) << c.mask << " " << int(static_cast<std::uint8_t>(ch));
    for (char ch : c.refused) EXPECT_FALSE(ui::MaskAccepts(c.mask, static_cast<std::uint8_t>(ch))) << c.mask << " " << int(static_cast<std::uint8_t>(ch));
  }
}

TEST(MaskKinds, NumericAndPlain) {
  EXPECT_TRUE(ui::IsNumericMask("99.99"));
  EXPECT_TRUE(ui::IsNumericMask("+999,99"));
  EXPECT_TRUE(ui::IsNumericMask("-9,9"));
  EXPECT_FALSE(ui::IsNumericMask("999"));      // no comma
  EXPECT_FALSE(ui::IsNumericMask("99,9,9"));   // two
  EXPECT_FALSE(ui::IsNumericMask("N9,9"));
  EXPECT_TRUE(ui::IsPlainTextMask("XXXX"));
  EXPECT_FALSE(ui::IsPlainTextMask("FXXX"));
  EXPECT_FALSE(ui::IsPlainTextMask(""));
}

TEST_F(InputFieldTest, DecimalCommaStaysInItsPosition) {
  Text("12,5");
  Key(keys::Enter);
  // The second decimal stays blank on the screen in column 14 but is trimmed from the value.
  EXPECT_EQ(Edit("99.99"), "12,5");
  EXPECT_EQ(Row(5, 10, 14), "12,5 ");
  EXPECT_EQ(ui::DialogExit(), 0);

  // The comma typed early right-aligns the digits in front of it.
  Text("1,5");
  Key(keys::Enter);
  EXPECT_EQ(Edit("99.99"), " 1,5");
  // Typed straight on, the digits pass the comma, which joins the value.
  Text("125");
  Key(keys::Enter);
  EXPECT_EQ(Edit("99.99"), "12,5");
}

TEST_F(InputFieldTest, EmptyNumericFieldShowsItsComma) {
  Key(keys::Enter);
  // The comma belongs to the mask, so it is drawn although the value stays empty.
  EXPECT_EQ(Edit("999,99"), "");
  EXPECT_EQ(Row(5, 10, 15), "   ,  ");
  EXPECT_EQ(Attr(10, 5), BlackOnGrey);
}

TEST_F(InputFieldTest, LettersOnlyMaskBeepsAtDigits) {
  Text("1ab c9");
  Key(keys::Enter);
  // The 1 and the 9 are refused with one beep each. The blank is a legal character for this mask
  // and fills the third of the four positions.
  EXPECT_EQ(Edit("AAAA"), "ab c");
  EXPECT_EQ(term().beeps(), 2);
}

TEST_F(InputFieldTest, TrailingBlanksAreRemoved) {
  Text("AB");
  Key(keys::Enter);
  EXPECT_EQ(Edit("NNNNNNNNNN"), "AB");
  EXPECT_EQ(Row(5, 10, 19), "AB        ");
}

TEST_F(InputFieldTest, SignPositionTakesPlusAndMinus) {
  Text("12-");
  Key(keys::Enter);
  // The minus typed last still lands in the sign position in front. No comma was typed, so the
  // digits are not moved against it: they stay at the left, and the value ends after them without
  // a comma.
  EXPECT_EQ(Edit("+999,99"), "-12");
  EXPECT_EQ(Row(5, 10, 16), "-12 ,  ");
}

// The cursor starts on the first character, which is why Right followed by X changes the b of
// "abcd". Word moves go to the start of a word: in "ab cd" both directions end on the c, which X
// then replaces.
TEST_F(InputFieldTest, EditingKeys) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::uint8_t> keys;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"backspace_moves_rest_left", "abcd", {keys::Home, keys::Right, keys::Right, keys::Backspace}, "acd"},
      {"ctrl_t_deletes_to_the_end", "abcd", {keys::Home, keys::Right, keys::CtrlT}, "a"},
      {"ctrl_y_deletes_all", "abcd", {keys::CtrlY, 'z'}, "z"},
      {"typing_overwrites", "abcd", {keys::Right, 'X'}, "aXcd"},
      {"right_stops_behind_the_text", "ab", {keys::Right, keys::Right, keys::Right, keys::Right, 'c'}, "abc"},
      {"end_then_type", "ab", {keys::End, 'c'}, "abc"},
      {"word_right", "ab cd", {keys::CtrlRight, 'X'}, "ab Xd"},
      {"word_left", "ab cd", {keys::End, keys::CtrlLeft, 'X'}, "ab Xd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint8_t k : c.keys) term().pushKey(k, k >= 32 && k < 127);
    Key(keys::Enter);
    // The two literals join to a mask of nine positions, longer than each start value, so these
    // cases do not run into the end of the field.
    EXPECT_EQ(Edit("NNNNNNNN" "N", c.start), c.result);
  }
}

TEST_F(InputFieldTest, BackspaceKeepsSeparatorsInPlace) {
  // Two groups: the deleted character's group closes up, the other stays.
  Text("abcd");
  Key(keys::Left);
  Key(keys::Left);
  Key(keys::Backspace);
  Key(keys::Enter);
  // The value holds a blank where the separator stands.
  EXPECT_EQ(Edit("NN.NN"), "a  cd");
  EXPECT_EQ(Row(5, 10, 14), "a .cd");
}

// A cancelled field still returns what was typed, as the "1" after Escape shows. Giving back the
// old value is the work of InputLine.
TEST_F(InputFieldTest, HowTheFieldEnds) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;
    bool upDownExits, exitWhenFull, commaEnds;
    std::uint8_t exit;
    std::string value;
    bool keyLeft;
  };
  const std::vector<Case> cases = {
      {"escape_cancels", {'1', keys::Escape}, true, false, false, 1, "1", false},
      {"right_button_cancels", {keys::MouseRightButton}, true, false, false, 1, "", false},
      {"up_goes_back", {'1', keys::Up}, true, false, false, 2, "1", false},
      {"down_goes_forward", {keys::Down}, true, false, false, 3, "", false},
      {"mouse_down_goes_forward", {keys::MouseDown}, true, false, false, 3, "", false},
      {"up_and_mouse_ignored_when_off", {keys::Up, keys::MouseUp, keys::MouseDown, '5', keys::Enter}, false, false, false, 0, "5", false},
      {"down_goes_forward_when_off", {'5', keys::Down}, false, false, false, 3, "5", false},
      {"full_field_ends", {'1', '2', '3', '4', '5'}, true, true, false, 0, "1234", true},
      {"comma_ends", {'1', ',', '2'}, true, false, true, 0, "1", true},
      {"left_button_ends", {'7', keys::MouseLeftButton}, true, false, false, 0, "7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These are references to shared switches, so each case sets all three and does not inherit
    // them from the case before.
    ui::UpDownExits() = c.upDownExits;
    ui::ExitWhenFull() = c.exitWhenFull;
    ui::CommaEndsInput() = c.commaEnds;
    for (std::uint8_t k : c.keys) term().pushKey(k, k >= 32 && k < 127);
    EXPECT_EQ(Edit("9999"), c.value);
    EXPECT_EQ(ui::DialogExit(), c.exit);
    // The single case with this switch on is also the one that ends by a comma, so the switch
    // doubles as the expected answer.
    EXPECT_EQ(ui::EndedByComma(), c.commaEnds);
    // A key behind the one that ended the field must stay unread: the 5 after four filled
    // positions, or the 2 after the comma.
    EXPECT_EQ(platform::KeyPressed(), c.keyLeft);
    // Drops that unread key, which would otherwise be typed into the next case.
    platform::FlushKeyboard();
  }
}

// A mask of X characters is edited in the shared text area. The area is first set up as if a
// caller were using it, and its position, text and options must be the same afterwards.
TEST_F(InputFieldTest, PlainTextFieldUsesTheTextAreaAndKeepsTheCardArea) {
  ui::TextArea& area = ui::TheTextArea();
  ui::SetTextArea(41, 8, 77, 13, 0, 7);
  area.lines[1] = "Meier";
  area.options.edgeLeave = true;
  Text("Schulz  ");
  Key(keys::Up);  // edge leave with UpDownExits on: back
  // The mask is ten columns wide but the maximum is 4, so the screen goes on showing "Schulz"
  // while the value is cut to "Schu".
  EXPECT_EQ(Edit("XXXXXXXXXX", "", 4), "Schu");
  EXPECT_EQ(ui::DialogExit(), 2);
  EXPECT_EQ(Row(5, 10, 20), "Schulz     ");
  EXPECT_EQ(area.left, 41);
  // Rows 8 to 13 make a height of 6.
  EXPECT_EQ(area.height, 6);
  EXPECT_EQ(area.lines[1].substr(0, 5), "Meier");
  EXPECT_TRUE(area.options.edgeLeave);
}

TEST_F(InputFieldTest, PlainTextFieldKeepsALongerValue) {
  // A stored name longer than the field's columns survives Enter and is cut only to the maximum.
  std::string name(70, 'n');
  Key(keys::Enter);
  // 70 characters exceed the 60 columns but not the maximum of 79, so nothing is lost; with 65
  // below, the last five go.
  EXPECT_EQ(Edit(std::string(60, 'X'), name, 79), name);
  Key(keys::Enter);
  EXPECT_EQ(Edit(std::string(60, 'X'), name, 65), std::string(65, 'n'));
}

TEST_F(InputFieldTest, PlainTextFieldSetsTheAsciiTableFlag) {
  bool active = false;
  // The hook stands in for the character table: active records that it ran, and the byte it
  // returns enters the field like a typed character. The flag must be off again once the field has
  // ended.
  platform::Keyboard().ctrlAHook = [&] {
    active = true;
    return static_cast<std::uint8_t>(0x9B);
  };
  Key(keys::CtrlA);
  Key(keys::Enter);
  EXPECT_EQ(Edit("XXXX"), "\x9B");
  EXPECT_TRUE(active);
  EXPECT_FALSE(platform::Keyboard().ctrlAActive);
}

// An attribute is background times 16 plus foreground: 2 and 0 give 0x20, 4 and 15 give 0x4F. The
// third restore finds nothing left to undo and keeps the default colours.
TEST_F(InputFieldTest, FieldColoursStack) {
  ui::SetFieldColours(15, 4);
  ui::SetFieldColours(0, 2);
  EXPECT_EQ(ui::FieldAttr(), 0x20);
  ui::RestoreFieldColours();
  EXPECT_EQ(ui::FieldAttr(), 0x4F);
  ui::RestoreFieldColours();
  EXPECT_EQ(ui::FieldAttr(), BlackOnGrey);
  ui::RestoreFieldColours();
  EXPECT_EQ(ui::FieldAttr(), BlackOnGrey);
}

class InputLineTest : public DialogTest {};

TEST_F(InputLineTest, BoxPromptAndFieldLayout) {
  ScreenWhileWaiting seen;
  std::string value = "alt";
  Key(keys::Enter);
  ui::InputLine("Block speichern unter...", "FXXXXXXXXXXX", value, 12);
  EXPECT_EQ(value, "alt");
  // Prompt 24 + 2 = 26 columns: frame 26..53, rows 11..15; field of 12 centred in row 14.
  EXPECT_EQ(seen.cell(26, 11).ch, 0xDA);
  EXPECT_EQ(seen.row(12, 27, 52), " Block speichern unter... ");
  // Twelve columns inside 26 leave 7 on each side, so the field starts at 27 + 7 = 34 and column
  // 33 still has the box colour.
  EXPECT_EQ(seen.row(14, 34, 45), "alt         ");
  EXPECT_EQ(seen.cell(34, 14).attr, BlackOnGrey);
  EXPECT_EQ(seen.cell(33, 14).attr, WhiteOnCyan);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  // The colours set for the field must be taken off the stack again.
  EXPECT_EQ(ui::FieldAttr(), BlackOnGrey);
}

// Ctrl-Y and the new text have already changed the field when Escape arrives, so the old value
// must have been kept apart from it.
TEST_F(InputLineTest, EscapeGivesBackTheOldValue) {
  std::string value = "KELMO";
  Key(keys::CtrlY);
  Text("neu");
  Key(keys::Escape);
  ui::InputLine("Name", std::string(37, 'X'), value, 37);
  EXPECT_EQ(value, "KELMO");
  EXPECT_EQ(ui::DialogExit(), 1);
}

// Covers both ways of editing, the text area for the X mask and the masked field for N. Edge
// leaving is switched on first, so InputLine itself has to keep Up from ending the field.
TEST_F(InputLineTest, CursorUpDoesNotLeaveTheField) {
  for (std::string mask : {std::string(37, 'X'), std::string("NNNNNNNN")}) {
    SCOPED_TRACE(mask);
    ui::TheTextArea().options.edgeLeave = true;
    std::string value;
    Key(keys::Up);
    Text("Mei");
    Key(keys::Enter);
    ui::InputLine("Zugriffscode", mask, value, 37);
    EXPECT_EQ(value, "Mei");
    EXPECT_EQ(ui::DialogExit(), 0);
    // InputLine must leave this switch on, because fields called afterwards depend on it.
    EXPECT_TRUE(ui::UpDownExits());
  }
}

TEST_F(InputLineTest, CursorDownLeavesAMaskedFieldOnly) {
  // The one-line text area stays put; the masked field goes forwards and keeps the value.
  struct Case {
    std::string mask;
    std::uint8_t exit;
    bool enterLeft;
  };
  // With the X mask Down does nothing and Enter ends the field with 0. With the N mask Down ends
  // it with 3, so Enter is still waiting in the queue and is flushed below.
  for (const Case& c : {Case{std::string(37, 'X'), 0, false}, Case{"NNNNNNNN", 3, true}}) {
    SCOPED_TRACE(c.mask);
    ui::TheTextArea().options.edgeLeave = true;
    std::string value = "alt";
    Key(keys::CtrlY);
    Text("Mei");
    Key(keys::Down);
    Key(keys::Enter);
    ui::InputLine("Zugriffscode", c.mask, value, 37);
    EXPECT_EQ(value, "Mei");
    EXPECT_EQ(ui::DialogExit(), c.exit);
    EXPECT_EQ(platform::KeyPressed(), c.enterLeft);
    platform::FlushKeyboard();
  }
}

TEST_F(InputLineTest, AskLineStartsEmpty) {
  Text("Meier");
  Key(keys::Enter);
  EXPECT_EQ(ui::AskLine("Zugriffscode", std::string(37, 'X')), "Meier");
}

class NumberFieldTest : public DialogTest {};

// The first four digits fill the width, giving 6553, and the fifth is refused with a beep. The
// limit is the number of columns, not the range of the type.
TEST_F(NumberFieldTest, EditWordShowsNothingForZeroAndTakesFourDigits) {
  ScreenWhileWaiting seen;
  platform::GotoXY(20, 7);
  std::uint16_t value = 0;
  Text("65535");
  Key(keys::Enter);
  EXPECT_EQ(ui::EditWord(value, 4), 6553);
  EXPECT_EQ(value, 6553);
  EXPECT_EQ(seen.row(7, 20, 23), "    ");
  EXPECT_EQ(term().beeps(), 1);
  EXPECT_EQ(Row(7, 20, 23), "6553");
}

TEST_F(NumberFieldTest, EditWordWritesTheNumberBackRightAligned) {
  platform::GotoXY(20, 7);
  std::uint16_t value = 7;
  Key(keys::Enter);
  EXPECT_EQ(ui::EditWord(value, 3), 7);
  EXPECT_EQ(Row(7, 20, 22), "  7");
  // Too long for the width: cut to it.
  platform::GotoXY(20, 8);
  value = 1234;
  Key(keys::Enter);
  // The leading digits are kept: 1234 in two columns becomes 12, not 34.
  EXPECT_EQ(ui::EditWord(value, 2), 12);
}

// No key is queued, because widths of 5 and 6 must return without reading one. InputWord then
// gives 0 and EditWord the unchanged value. The two warnings differ in one capital letter, and the
// comparison is exact.
TEST_F(NumberFieldTest, WidthFiveOrMoreOnlyWarns) {
  platform::GotoXY(5, 3);
  EXPECT_EQ(ui::InputWord(5), 0);
  EXPECT_EQ(Row(3, 5, 30), "ACHTUNG: Word-Wert zu Gro\xE1");
  platform::GotoXY(5, 4);
  std::uint16_t value = 9;
  EXPECT_EQ(ui::EditWord(value, 6), 9);
  EXPECT_EQ(Row(4, 5, 30), "ACHTUNG: Word-Wert zu gro\xE1");
}

TEST_F(NumberFieldTest, InputWordReadsDigits) {
  platform::GotoXY(5, 3);
  Text("42");
  Key(keys::Enter);
  EXPECT_EQ(ui::InputWord(3), 42);
  // The two digits are drawn again at the right edge of the three columns.
  EXPECT_EQ(Row(3, 5, 7), " 42");
}

}  // namespace
}  // namespace ui_test
