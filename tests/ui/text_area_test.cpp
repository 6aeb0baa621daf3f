/*
 * Exercises the multi-line text editor: typing, wrapping, line commands, cursor movement, hooks,
 * record loading and storing, and the ways an edit can end. A test sets the window or loads a
 * record, queues keys, runs the area until a key ends it, then inspects the lines, screen and exit
 * code. All of them work on one shared area object, so options and hooks are set after the window
 * and before the run. Ctrl+J ends an edit with exit code 0, Escape with 1, and leaving over the
 * top or bottom edge with 2 or 3.
 */
#include <array>
#include <vector>

#include "dialog_fixture.h"
#include "ui/text_area.h"

namespace ui_test {
namespace {

class TextAreaTest : public DialogTest {
 protected:
  ui::TextArea& area() { return ui::TheTextArea(); }
  // Lines count from 1, hence the shift by one. Clearing first keeps text from an earlier run out
  // of the rows not listed.
  void SetLines(const std::vector<std::string>& lines) {
    ui::ClearTextArea();
    for (std::size_t i = 0; i < lines.size(); ++i) area().lines[i + 1] = lines[i];
  }
  // Works on a copy, so the blanks in the stored line stay. For an all-blank line the search
  // returns npos, and npos + 1 wraps to 0, which erases the whole string.
  std::string LineText(int n) {
    std::string line = area().lines[static_cast<std::size_t>(n)];
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }
};

TEST_F(TextAreaTest, WordWrapMovesTheLastWordToTheNextRow) {
  // The card form's address block: 6 rows of 37 columns.
  ui::SetTextArea(41, 8, 77, 13, 0, 7);
  area().options.wordWrap = true;
  // 30 + 1 + 7 = 38 characters, one more than the 37 columns, so the word has to move as a whole.
  Text(std::string(30, 'x') + " abcdefg");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(ui::DialogExit(), 0);
  EXPECT_EQ(LineText(1), std::string(30, 'x'));
  EXPECT_EQ(LineText(2), "abcdefg");
  EXPECT_EQ(Row(8, 41, 77), std::string(30, 'x') + std::string(7, ' '));
  EXPECT_EQ(Row(9, 41, 47), "abcdefg");
  EXPECT_EQ(Attr(41, 9), BlackOnGrey);
  EXPECT_EQ(Attr(40, 9), 0x07);
}

// In five columns, "abcde" fills the row; f and then g replace the character in column 5, and
// nothing spills into row 2.
TEST_F(TextAreaTest, WithoutWordWrapTheLastColumnIsOverwritten) {
  ui::SetTextArea(1, 5, 5, 6, 0, 7);
  Text("abcdefg");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "abcdg");
  EXPECT_EQ(LineText(2), "");
}

struct EdgeCase {
  const char* name;
  bool edgeLeave;
  std::uint8_t key;
  int startRowDowns;  // cursor downs before the key
  std::uint8_t exit;
  int row;            // cursor row at the end
};

// The queued Escape tells the two outcomes apart: if the tested key ends the area, Escape stays in
// the queue and the exit code is 2 or 3; if not, Escape is consumed and gives 1. The area has
// three rows, so two cursor downs reach the last one.
class EdgeLeave : public TextAreaTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeLeave, Exit) {
  const EdgeCase& c = GetParam();
  ui::SetTextArea(10, 5, 29, 7, 0, 7);
  area().options.edgeLeave = c.edgeLeave;
  for (int i = 0; i < c.startRowDowns; ++i) Key(keys::Down);
  Key(c.key);
  Key(keys::Escape);  // ends the area when the key did not
  ui::RunTextArea();
  EXPECT_EQ(ui::DialogExit(), c.exit);
  EXPECT_EQ(area().cursorRow, c.row);
  if (c.exit != 1) {
    EXPECT_TRUE(platform::KeyPressed());  // the Escape is still waiting
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, EdgeLeave,
                         ::testing::Values(EdgeCase{"up_in_row_one_leaves_back", true, keys::Up, 0, 2, 1},
                                           EdgeCase{"up_in_row_one_stays", false, keys::Up, 0, 1, 1},
                                           EdgeCase{"mouse_up_leaves_back", true, keys::MouseUp, 0, 2, 1},
                                           EdgeCase{"down_in_last_row_leaves_forward", true, keys::Down, 2, 3, 3},
                                           EdgeCase{"down_in_last_row_stays", false, keys::Down, 2, 1, 3},
                                           EdgeCase{"down_inside_moves", true, keys::Down, 0, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextAreaTest, StartOnLastRowAfterLeavingBackwards) {
  ui::SetTextArea(10, 5, 29, 7, 0, 7);
  area().options.startOnLastRow = true;
  // Acts as the exit code of a previous field that was left backwards; together with
  // startOnLastRow it makes the run begin in row 3 instead of row 1.
  ui::DialogExit() = 2;
  Text("z");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(3), "z");
}

TEST_F(TextAreaTest, EnterInInsertModeSplitsTheLine) {
  ui::SetTextArea(1, 5, 20, 8, 0, 7);
  // The rest fits in front of the next line's text.
  SetLines({"Hallo Welt", "da", "drei"});
  // Six steps from column 1 put the cursor on column 7, the W, so Enter carries "Welt" down.
  for (int i = 0; i < 6; ++i) Key(keys::Right);
  Key(keys::Enter);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "Hallo");
  EXPECT_EQ(LineText(2), "Welt da");
  EXPECT_EQ(LineText(3), "drei");
  EXPECT_EQ(area().cursorRow, 2);
  EXPECT_EQ(area().cursorColumn, 1);

  // It does not fit: a new line is inserted below.
  SetLines({"Hallo Welt", "eine zu lange Zeile", "drei"});
  for (int i = 0; i < 6; ++i) Key(keys::Right);
  Key(keys::Enter);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "Hallo");
  EXPECT_EQ(LineText(2), "Welt");
  EXPECT_EQ(LineText(3), "eine zu lange Zeile");
  EXPECT_EQ(LineText(4), "drei");
}

TEST_F(TextAreaTest, EnterOnLastRowEndsOnlyWithEnterEnds) {
  ui::SetTextArea(1, 5, 20, 6, 0, 7);
  area().options.enterEnds = true;
  area().options.overwrite = true;
  SetLines({"eins", "zwei"});
  Key(keys::Enter);   // overwrite mode: next row, nothing split
  Key(keys::Enter);   // last row: ends
  // Typed after the ending key: it must still be waiting, which shows that the second Enter ended
  // the run.
  Text("x");
  ui::RunTextArea();
  EXPECT_EQ(ui::DialogExit(), 0);
  EXPECT_EQ(LineText(1), "eins");
  EXPECT_EQ(LineText(2), "zwei");
  EXPECT_TRUE(platform::KeyPressed());
}

TEST_F(TextAreaTest, CtrlYRemovesTheRowAndTheLastRowBecomesEmpty) {
  ui::SetTextArea(1, 5, 20, 7, 0, 7);
  SetLines({"a", "b", "c"});
  Key(keys::CtrlY);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "b");
  EXPECT_EQ(LineText(2), "c");
  EXPECT_EQ(LineText(3), "");
  // The screen has to follow the stored lines, including the blanked last row.
  EXPECT_EQ(Row(5, 1, 3), "b  ");
  EXPECT_EQ(Row(7, 1, 3), "   ");
}

TEST_F(TextAreaTest, LineCommands) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keys;
    std::vector<std::string> before, after;
  };
  // Keys run from row 1, column 1 in a three-row area. An inserted line pushes the last one out,
  // so "c" is lost with Ctrl+N; a removed line leaves an empty one at the bottom. The check loop
  // reads three entries of "after", so a new case must list all three.
  const std::vector<Case> cases = {
      {"ctrl_n_inserts_an_empty_line", {keys::Down, keys::CtrlN}, {"a", "b", "c"}, {"a", "", "b"}},
      {"del_on_empty_line_removes_it", {keys::Down, keys::Del}, {"a", "", "c"}, {"a", "c", ""}},
      {"backspace_deletes_left", {keys::End, keys::Backspace}, {"abc", "", ""}, {"ab", "", ""}},
      {"backspace_in_column_one_does_nothing", {keys::Backspace}, {"abc", "", ""}, {"abc", "", ""}},
      {"ctrl_t_deletes_word_and_blanks", {keys::CtrlT}, {"eins  zwei", "", ""}, {"zwei", "", ""}},
      {"ctrl_u_makes_ctrl_c_literal", {keys::CtrlU, keys::CtrlC}, {"", "", ""}, {"\x03", "", ""}},
      {"ctrl_c_goes_to_last_row", {keys::CtrlC}, {"a", "b", "c"}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::SetTextArea(1, 5, 20, 7, 0, 7);
    SetLines(c.before);
    for (std::uint8_t k : c.keys) Key(k);
    Key(keys::CtrlJ);
    ui::RunTextArea();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LineText(i + 1), c.after[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(TextAreaTest, DelPullsUpTheNextWordWhenItFits) {
  ui::SetTextArea(1, 5, 14, 6, 0, 7);
  area().options.wordWrap = true;
  SetLines({"eins zwei", "drei vier"});
  Key(keys::End);
  Key(keys::Left);
  Key(keys::Del);   // "eins zwe" + " drei" = 13 columns: fits in 14
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "eins zwe drei");
  EXPECT_EQ(LineText(2), "vier");
}

TEST_F(TextAreaTest, CursorMovesTabHomeEndAndWords) {
  ui::SetTextArea(1, 5, 25, 5, 0, 7);
  SetLines({"eins zwei drei"});
  // Pairs a key with the column expected after it. Tab goes to 10 and 20 and then stops at the
  // right edge, 25; End goes to 15, one past the 14 characters.
  std::vector<std::pair<std::uint8_t, int>> steps = {
      {keys::Tab, 10}, {keys::Tab, 20}, {keys::Tab, 25}, {keys::Home, 1}, {keys::CtrlRight, 6},
      {keys::CtrlRight, 11}, {keys::CtrlLeft, 6}, {keys::End, 15}, {keys::Left, 14}, {keys::Right, 15}};
  std::vector<int> seen;
  area().keyHook = [&](std::uint8_t code, int column, int) {
    // Code 0 marks the end of the edit and is no key. The closing Ctrl+J may add an entry, so the
    // list is allowed to be longer than the steps.
    if (code != 0) seen.push_back(column);
  };
  for (auto& step : steps) Key(step.first);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  ASSERT_GE(seen.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(seen[i], steps[i].second) << i;
}

TEST_F(TextAreaTest, InsOverwritesAndShowsABlockCursor) {
  ui::SetTextArea(1, 5, 20, 5, 0, 7);
  SetLines({"abc"});
  std::vector<platform::CursorShape> shapes;
  // The shape is sampled during the run, because the area puts the earlier one back when it ends.
  // The first sample shows insert mode, the last one overwrite mode.
  int id = platform::AddTickHook([&] { shapes.push_back(platform::GetCursorShape()); });
  Key(keys::Ins);
  Text("X");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  platform::RemoveTickHook(id);
  EXPECT_EQ(LineText(1), "Xbc");
  EXPECT_TRUE(area().options.overwrite);
  ASSERT_GE(shapes.size(), 2u);
  EXPECT_EQ(shapes.front(), platform::CursorShape::Underline);
  EXPECT_EQ(shapes.back(), platform::CursorShape::Block);
  // The shape from before the area is back.
  EXPECT_EQ(platform::GetCursorShape(), platform::CursorShape::Underline);
}

TEST_F(TextAreaTest, ExitWhenFullEndsAfterTheLastCell) {
  ui::SetTextArea(1, 5, 3, 5, 0, 7);
  ui::SetExitWhenFull(true);
  // Three cells in one row: "c" fills the last one and ends the run, so "d" is left in the queue.
  Text("abcd");
  ui::RunTextArea();
  ui::RestoreExitWhenFull();
  EXPECT_EQ(ui::DialogExit(), 0);
  EXPECT_EQ(LineText(1), "abc");
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_FALSE(ui::ExitWhenFull());
}

TEST_F(TextAreaTest, KeyHookSeesCommandsHelpAndTheEnd) {
  ui::SetTextArea(1, 5, 20, 6, 0, 7);
  std::vector<std::array<int, 4>> calls;
  area().keyHook = [&](std::uint8_t code, int column, int row) {
    calls.push_back({code, column, row, platform::Keyboard().ctrlAActive ? 1 : 0});
  };
  Text("ab");
  Key(keys::CtrlK);
  Key(keys::F1);
  Key(keys::AltD);
  Key(keys::Escape);
  ui::RunTextArea();
  // Plain characters do not reach the hook, but they have moved the cursor to column 3. F1 is
  // reported as 255, and a final call with code 0 follows the ending key. The flag is set during
  // the calls and cleared once the run is over.
  std::vector<std::array<int, 4>> expected = {
      {keys::CtrlK, 3, 1, 1}, {255, 3, 1, 1}, {keys::AltD, 3, 1, 1}, {keys::Escape, 3, 1, 1}, {0, 3, 1, 1}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(platform::Keyboard().ctrlAActive);
  EXPECT_FALSE(area().editing);
}

TEST_F(TextAreaTest, CharactersFromCharacterKeysAreTypedAboveOneHundredTwentySeven) {
  // é has the code of "mouse left" and à that of the left button: a character key types them.
  ui::SetTextArea(1, 5, 20, 5, 0, 7);
  term().pushKey(0x82, true);
  term().pushKey(0x85, true);
  // The same code as the first character, but not from a character key: it moves the cursor from
  // column 3 back to 2, so "x" is inserted between the two letters.
  term().pushKey(keys::MouseLeft);
  term().pushKey('x', true);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "\x82x\x85");
}

TEST_F(TextAreaTest, PagingHookReloadsTheBoundRecord) {
  std::array<std::uint8_t, 2 * 11> record{};
  // Writes a field of 11 bytes: a length byte, then up to 10 characters. Older characters past the
  // new length stay in the array, so the reload must obey the length byte; a length of 0 gives an
  // empty line.
  auto put = [&](int i, std::string_view text) {
    record[static_cast<std::size_t>(i * 11)] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), record.begin() + i * 11 + 1);
  };
  put(0, "Karte 1");
  put(1, "Zeile 2");
  ui::SetTextArea(1, 5, 10, 6, 0, 7);
  ui::LoadTextArea(record.data(), 10, static_cast<int>(record.size()));
  // Returning true makes the area read its bound record again. Without that reload, the clearing
  // done here would leave both lines empty.
  area().pgDnHook = [&] {
    // The next record is shown through the same area meanwhile.
    ui::ClearTextArea();
    put(0, "Karte 2");
    put(1, "");
    return true;
  };
  Key(keys::PgDn);
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "Karte 2");
  EXPECT_EQ(LineText(2), "");
  // Without a hook PgDn goes to the last row.
  area().pgDnHook = nullptr;
  Key(keys::PgDn);
  Text("z");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(2), "z");
}

TEST_F(TextAreaTest, StoreWritesEveryLineAtFullWidth) {
  std::array<std::uint8_t, 3 * 38> record{};
  record[0] = 3;
  record[1] = 'A';
  record[2] = 'b';
  record[3] = 'c';
  // A field is 38 bytes, one for the length and 37 for text, so the second starts at 38 and the
  // third at 76. Reading is limited to 37 characters despite the 200.
  record[38] = 200;  // damaged length byte: no more than the field is read
  std::fill(record.begin() + 39, record.begin() + 76, 'q');
  ui::LoadTextArea(record.data(), 37, static_cast<int>(record.size()));
  EXPECT_EQ(LineText(1), "Abc");
  EXPECT_EQ(LineText(2), std::string(37, 'q'));
  ui::StoreTextArea(record.data(), 37, static_cast<int>(record.size()));
  // Storing pads with blanks and writes 37 as the length, even for the empty third line.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(record[static_cast<std::size_t>(i * 38)], 37) << i;
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 38), "Abc" + std::string(34, ' '));
  EXPECT_EQ(std::string(record.begin() + 77, record.begin() + 114), std::string(37, ' '));
}

TEST_F(TextAreaTest, PerLineWidthsScrollSideways) {
  ui::SetTextArea(1, 5, 3, 6, 0, 7);
  area().options.perLineWidths = true;
  area().lineWidths[1] = 5;
  area().lineWidths[2] = 2;
  Text("abcde");
  Key(keys::Down);  // the cursor keeps inside row 2's two columns
  Key(keys::Home);
  // In two columns, "y" fills the last one and "z" replaces it.
  Text("xyz");
  Key(keys::CtrlJ);
  ui::RunTextArea();
  EXPECT_EQ(LineText(1), "abcde");
  EXPECT_EQ(LineText(2), "xz");
}

TEST_F(TextAreaTest, SavedStateComesBackAfterNestedUse) {
  ui::SetTextArea(41, 8, 77, 13, 0, 7);
  SetLines({"Meier", "Hans"});
  area().options.edgeLeave = true;
  ui::SaveTextAreaState();
  ui::SetTextArea(1, 1, 5, 1, 0, 7);
  ui::ClearTextArea();
  area().options.edgeLeave = false;
  // Brings back the window, the options and the lines together; the nested use changed all three.
  ui::RestoreTextAreaState();
  EXPECT_EQ(area().left, 41);
  EXPECT_EQ(area().height, 6);
  EXPECT_TRUE(area().options.edgeLeave);
  EXPECT_EQ(LineText(2), "Hans");
}

TEST_F(TextAreaTest, PointerClicksMoveTheCursorAndRowOneCancels) {
  Fresh(25, true);
  ui::SetTextArea(10, 5, 29, 7, 0, 7);
  // Screen column 14, row 6 is column 5, row 2 of an area that starts at 10, 5, hence four blanks
  // before the "k". The later press in screen row 1 ends the run like Escape.
  term().pushMouse(14, 6, true, false);
  term().pushMouse(14, 6, false, false);
  term().pushText("k");
  term().pushMouse(50, 1, true, false);
  ui::RunTextArea();
  EXPECT_EQ(ui::DialogExit(), 1);
  EXPECT_EQ(LineText(2), "    k");
}

}  // namespace
}  // namespace ui_test
