/*
 * Drives the editor's key loop with queued keystrokes and checks the text, cursor, window and
 * screen that result. A test usually builds a key list with Text, K and operator+, places the
 * cursor with At and hands the list to Run, which queues the whole list and then calls EditorPass
 * until the queue is empty. Tests that need the result of a single pass push keys to the terminal
 * themselves. The editor, line store, hooks and screen are global, so a test starts from the
 * values the fixture's SetUp gave them. Text is in code page 437, and the byte 0xFF at the end of
 * a line is the paragraph mark.
 */
#include <gtest/gtest.h>

#include "../support/scratch_directory.h"
#include "editor/editing_commands.h"
#include "editor/editor_screen.h"
#include "editor/key_loop.h"
#include "editor/text_module.h"
#include "editor_fixture.h"
#include "platform/files.h"
#include "platform/key_codes.h"

namespace editor_test {
namespace {

namespace k = platform::keys;
using editor::Editor;
using editor::Store;

// The flag tells a typed character from a command key, since one byte can stand for both: 255 sent
// as plain is typed as a blank, although the same code is the one that leaves the editor.
struct Press {
  std::uint8_t key;
  bool plain;
};
using Keys = std::vector<Press>;

// The cast keeps bytes above 127, such as the umlaut \x84, at their code page value where char is
// signed.
Keys Text(const std::string& cp437) {
  Keys keys;
  for (char c : cp437) keys.push_back({static_cast<std::uint8_t>(c), true});
  return keys;
}
// Also wraps the second key of a prefix command, as in K(k::CtrlQ), K('y'), so that letter arrives
// without the plain flag.
Press K(std::uint8_t key) { return {key, false}; }
// Takes the left list by value, so it can be extended and returned while the caller's list stays
// as it was.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class KeyLoopTest : public EditorFixture {
 protected:
  // Feeds the keys through the editor loop, one pass per command.
  void Run(const Keys& keys) {
    // The whole list is queued before the first pass, so a prefix key finds its second key waiting
    // and one pass can use up both.
    for (const Press& p : keys) terminal_->pushKey(p.key, p.plain);
    while (!terminal_->queueEmpty()) editor::EditorPass();
  }
  void At(int line, int column) {
    Editor().CursorLine = static_cast<std::int16_t>(line);
    Editor().CursorColumn = static_cast<std::int16_t>(column);
    // Keeps the saved line number in step with the cursor, so that placing the cursor does not
    // count as arriving on a new line. The restore test relies on this when Ctrl-Q L finds nothing
    // saved.
    Editor().SavedLineNumber = static_cast<std::int16_t>(line);
  }
};

// One row of the table: the text and cursor before the keys, and both after them. Lines and
// columns count from 1, and "after" has to list the text down to its last line, because the line
// behind it is checked to be empty.
struct EditCase {
  const char* name;
  std::vector<std::string> before;
  int line, column;
  bool overwrite;
  Keys keys;
  std::vector<std::string> after;
  int lineAfter, columnAfter;
};

const std::string kMark = "\xFF";

TEST_F(KeyLoopTest, EditingCommands) {
  // The start values put the left margin at column 10, which explains many of the numbers. Enter
  // at column 4 of "abcdef" leaves "abc" and the mark, and "def" goes behind nine blanks with the
  // cursor on column 10. Backspace at column 1 joins with one blank and keeps the mark at the very
  // end: "abc" and "def" become "abc def", cursor on the "d" in column 5. Del behind the end adds
  // no blank. Two Tabs from column 135 both end at 140, the last column.
  const EditCase cases[] = {
      {"overwrite on an empty line", {"a"}, 3, 10, true, Text("x"), {"a", "", "         x"}, 3, 11},
      {"insert keeps the mark at the end", {"abc" + kMark}, 1, 2, false, Text("x"), {"axbc" + kMark}, 1, 3},
      {"overwrite the character", {"abc"}, 1, 2, true, Text("x"), {"axc"}, 1, 3},
      {"umlaut is typed, Up moves", {"", ""}, 2, 1, false, Text("\x84") + Keys{K(k::Up)}, {"", "\x84"}, 1, 2},
      {"enter splits at the left margin", {"abcdef"}, 1, 4, false, {K(k::Enter)},
       {"abc" + kMark, "         def"}, 2, 10},
      {"enter in overwrite mode does not split", {"abcdef", "zwei"}, 1, 4, true, {K(k::Enter)},
       {"abcdef" + kMark, "zwei"}, 2, 10},
      {"enter on an empty line sets the mark", {"", "x"}, 1, 1, false, {K(k::Enter)}, {kMark, "", "x"}, 2, 10},
      {"backspace joins at column 1", {"abc" + kMark, "def"}, 2, 1, false, {K(k::Backspace)},
       {"abc def" + kMark}, 1, 5},
      {"backspace deletes to the left", {"abcd"}, 1, 3, false, {K(k::Backspace)}, {"acd"}, 1, 2},
      {"backspace behind the text", {"ab"}, 1, 6, false, {K(k::Backspace)}, {"ab"}, 1, 5},
      {"backspace at the text start", {"ab"}, 1, 1, false, {K(k::Backspace)}, {"ab"}, 1, 1},
      {"del deletes under the cursor", {"abcd"}, 1, 2, false, {K(k::Del)}, {"acd"}, 1, 2},
      {"del behind the end joins directly", {"abc", "  def"}, 1, 8, false, {K(k::Del)}, {"abc  def"}, 1, 8},
      {"del on an empty line removes it", {"", "def"}, 1, 5, false, {K(k::Del)}, {"def"}, 1, 5},
      {"ctrl-t deletes word and blanks", {"eins  zwei"}, 1, 1, false, {K(k::CtrlT)}, {"zwei"}, 1, 1},
      {"ctrl-t on a blank", {"eins  zwei"}, 1, 5, false, {K(k::CtrlT)}, {"einszwei"}, 1, 5},
      {"ctrl-n inserts above", {"a", "b"}, 2, 3, false, {K(k::CtrlN)}, {"a", "", "b"}, 2, 3},
      {"ctrl-y deletes the line", {"a", "b", "c"}, 2, 3, false, {K(k::CtrlY)}, {"a", "c"}, 2, 3},
      {"ctrl-q y clears to the end", {"abcdef"}, 1, 3, false, {K(k::CtrlQ), K('y')}, {"ab"}, 1, 3},
      {"alt-g leaves umlauts and sharp s", {"gr\x81n stra\xE1" "e"}, 1, 2, false, {K(k::AltG)},
       {"GR\x81N stra\xE1" "e"}, 1, 2},
      {"alt-k leaves capital umlauts", {"\x8E" "PFEL \x99L"}, 1, 3, false, {K(k::AltK)},
       {"\x8E" "pfel \x99L"}, 1, 3},
      {"alt-g on a blank changes nothing", {"ab cd"}, 1, 3, false, {K(k::AltG)}, {"ab cd"}, 1, 3},
      {"ctrl-u types the section sign", {""}, 1, 1, false, {K(k::CtrlU)}, {"\x15"}, 1, 2},
      {"tab to the word above", {"    wort", ""}, 2, 1, false, {K(k::Tab)}, {"    wort", ""}, 2, 5},
      {"tab to the stop", {"    wort", ""}, 2, 5, false, {K(k::Tab)}, {"    wort", ""}, 2, 10},
      {"tab near the line end", {""}, 1, 145 - 10, false, {K(k::Tab), K(k::Tab)}, {""}, 1, 140},
      {"word left", {"eins zwei drei"}, 1, 11, false, {K(k::CtrlLeft)}, {"eins zwei drei"}, 1, 6},
      {"word left to column 1", {"eins zwei"}, 1, 3, false, {K(k::CtrlLeft)}, {"eins zwei"}, 1, 1},
      {"word right", {"eins zwei drei"}, 1, 2, false, {K(k::CtrlRight)}, {"eins zwei drei"}, 1, 6},
      {"word right stops on the last word", {"eins zwei"}, 1, 7, false, {K(k::CtrlRight)}, {"eins zwei"}, 1, 9},
      {"home on an empty line", {""}, 1, 30, false, {K(k::Home)}, {""}, 1, 10},
      {"home to the first character", {"   abc"}, 1, 30, false, {K(k::Home)}, {"   abc"}, 1, 4},
      {"end behind the mark", {"abc" + kMark}, 1, 1, false, {K(k::End)}, {"abc" + kMark}, 1, 5},
      {"ctrl-q s and d", {"  ab"}, 1, 9, false, {K(k::CtrlQ), K(k::CtrlS)}, {"  ab"}, 1, 3},
      {"cursor stays inside the text area", {""}, 1, 1, false, {K(k::Left), K(k::Up)}, {""}, 1, 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, and SetText writes just the lines it is given, so without this
    // a longer text from the case before would show through below a shorter one.
    editor::ClearText();
    editor::ResetEditorState();
    SetText(c.before);
    Editor().OverwriteMode = c.overwrite;
    At(c.line, c.column);
    Run(c.keys);
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Line(static_cast<int>(i + 1)), c.after[i]) << i + 1;
    // Catches a line left behind by a join or a deletion, which the loop above would not look at.
    EXPECT_EQ(Line(static_cast<int>(c.after.size() + 1)), "");
    EXPECT_EQ(Editor().CursorLine, c.lineAfter);
    EXPECT_EQ(Editor().CursorColumn, c.columnAfter);
  }
}

TEST_F(KeyLoopTest, NothingIsPushedOutOfAFullLine) {
  // A line holds 140 columns, so this one has no blank left at its end to give up for a typed
  // character.
  const std::string full(140, 'x');
  SetText({full, "abc"});
  At(1, 5);
  Run(Text("y"));
  EXPECT_EQ(Line(1), full);
  At(2, 1);
  // Joining would need 140 + 1 + 3 columns, so both lines have to stay as they are.
  Run({K(k::Backspace)});
  EXPECT_EQ(Line(1), full);
  EXPECT_EQ(Line(2), "abc");
  At(1, 140);
  Run({K(k::AltD)});
  EXPECT_EQ(Line(1), full);
  // One beep for each refusal: the typed letter, the join and the date.
  EXPECT_EQ(terminal_->beeps(), 3);

  // Enter in a long line shortens the indent rather than cut the text.
  SetText({std::string(135, 'a') + "bcd", ""});
  At(1, 3);
  Run({K(k::Enter)});
  // The part behind the cursor is 133 + 3 = 136 characters long. Nine blanks of indent would make
  // 145, so the indent shrinks to 140 - 136 = 4.
  EXPECT_EQ(Line(2), std::string(4, ' ') + std::string(133, 'a') + "bcd");
  EXPECT_EQ(Line(1), "aa" + kMark);
}

TEST_F(KeyLoopTest, WrapIsAskedForWhenTypingReachesTheRightMargin) {
  int wraps = 0;
  // A counter takes the place of the real wrapping, so the test sees the request alone and the
  // text is not reflowed.
  editor::Hooks().wrapLine = [&] { ++wraps; };
  At(1, 69);
  Run(Text("ab"));  // column 70, then 71 = right margin + 1
  EXPECT_EQ(wraps, 1);
  At(1, 10);
  Run(Text("c"));   // typing inside the line does not wrap
  EXPECT_EQ(wraps, 1);
}

TEST_F(KeyLoopTest, DateIsInsertedWithTheCursorBehind) {
  SetText({"abc"});
  At(1, 10);
  Run({K(k::AltD)});
  const std::string date = editor::DateText();
  ASSERT_EQ(date.size(), 8u);
  EXPECT_EQ(date[2], '.');
  EXPECT_EQ(date[5], '.');
  EXPECT_EQ(Line(1), "abc      " + date);
  // The date fills columns 10 to 17 and the cursor skips one more column. The time therefore
  // starts at index 18 of the line, and its first colon is at index 20.
  EXPECT_EQ(Editor().CursorColumn, 19);
  Run({K(k::AltZ)});
  EXPECT_EQ(editor::GetLine(1).substr(18, 8).size(), 8u);
  EXPECT_EQ(editor::GetLine(1)[20], ':');
}

TEST_F(KeyLoopTest, RestoreLineBringsBackTheLineAsItWasOnArrival) {
  SetText({"eins", "zwei"});
  At(1, 1);
  Run({K(k::CtrlQ), K('L')});  // nothing saved yet
  EXPECT_EQ(Line(1), "eins");
  Run(Text("X") + Keys{K(k::CtrlQ), K('l')});
  EXPECT_EQ(Line(1), "Xeins");

  Run({K(k::Down)});
  Run(Text("abc") + Keys{K(k::CtrlY)});
  EXPECT_EQ(Line(2), "");
  Run({K(k::CtrlQ), K(k::CtrlL)});
  EXPECT_EQ(Line(2), "zwei");

  // A new text (or a loaded one with the cursor on the same line) has nothing to restore.
  editor::ClearText();
  At(2, 1);
  Run({K(k::CtrlQ), K('L')});
  EXPECT_EQ(Line(2), "");
}

TEST_F(KeyLoopTest, PagingMovesCursorAndWindowTogether) {
  Editor().TopLine = 15;
  At(20, 30);
  Run({K(k::PgUp)});
  EXPECT_EQ(Editor().CursorLine, 1);
  EXPECT_EQ(Editor().CursorColumn, 10);
  EXPECT_EQ(Editor().TopLine, 1);

  Editor().TopLine = 30;
  At(35, 30);
  Run({K(k::CtrlR)});
  EXPECT_EQ(Editor().CursorLine, 15);
  EXPECT_EQ(Editor().TopLine, 10);
  // Ctrl-C pages down like PgDn, so the two keys add 40 lines: the cursor goes from 15 to 55 and
  // the window from 10 to 50.
  Run({K(k::PgDn), K(k::CtrlC)});
  EXPECT_EQ(Editor().CursorLine, 55);
  EXPECT_EQ(Editor().TopLine, 50);

  At(9980, 1);
  Editor().TopLine = 9970;
  Run({K(k::PgDn)});  // not beyond the last lines
  EXPECT_EQ(Editor().CursorLine, 9980);
}

TEST_F(KeyLoopTest, TextStartAndEnd) {
  for (int n = 1; n <= 100; ++n) editor::PutLine(n, "z");
  At(1, 30);
  Run({K(k::CtrlEnd)});
  EXPECT_EQ(Editor().CursorLine, 100);
  // The window top is the cursor line less 12, the same rule that the screen tests check for
  // WindowTopFor.
  EXPECT_EQ(Editor().TopLine, 88);
  EXPECT_EQ(Editor().CursorColumn, 30);
  Run({K(k::CtrlQ), K('r')});
  EXPECT_EQ(Editor().CursorLine, 1);
  EXPECT_EQ(Editor().CursorColumn, 10);
  Run({K(k::CtrlQ), K('C')});
  EXPECT_EQ(Editor().CursorLine, 100);
  Run({K(k::CtrlPgUp)});
  EXPECT_EQ(Editor().TopLine, 1);
}

TEST_F(KeyLoopTest, ScrollingKeepsTheCursorInTheWindow) {
  Editor().TopLine = 5;
  At(5, 1);
  Run({K(k::CtrlZ)});  // cursor on the top row: no scroll
  EXPECT_EQ(Editor().TopLine, 5);
  Run({K(k::CtrlW)});
  EXPECT_EQ(Editor().TopLine, 4);
  At(25, 1);           // the bottom row of the window (TopLine 4 + 21)
  Run({K(k::CtrlW)});
  EXPECT_EQ(Editor().TopLine, 4);
  Run({K(k::CtrlZ)});
  EXPECT_EQ(Editor().TopLine, 5);
  // Moving below the window scrolls it by one line.
  At(26, 1);
  Run({K(k::Down), K(k::Right)});
  EXPECT_EQ(Editor().TopLine, 6);
}

TEST_F(KeyLoopTest, PrefixKeysTakeLettersInEitherCaseOrAsControlKeys) {
  int begins = 0;
  editor::Hooks().markBlockBegin = [&] { ++begins; };
  Run({K(k::CtrlK), K('b'), K(k::CtrlK), K('B'), K(k::CtrlK), K(k::CtrlB)});
  EXPECT_EQ(begins, 3);
  // A second key without a command is swallowed together with its prefix.
  Run({K(k::CtrlK), K('1')});
  EXPECT_EQ(begins, 3);
  EXPECT_EQ(Line(1), "");  // the digit was not typed
  // The prefix is shown at column 40 only while the second key is awaited.
  EXPECT_EQ(platform::Screen().rowText(1, 40, 41), "  ");
}

TEST_F(KeyLoopTest, LaterCommandsGoThroughTheirHooks) {
  std::vector<std::string> called;
  // Each callback appends to the local vector by reference, so it may run only while this test
  // does. The next SetUp resets the hooks.
  auto record = [&](const char* name) { return [&called, name] { called.emplace_back(name); }; };
  editor::EditorHooks& h = editor::Hooks();
  h.saveText = record("F2");
  h.searchAgain = record("^L");
  h.search = record("^QF");
  h.setLeftMargin = record("^OL");
  h.runCardModule = record("Alt-A");
  h.moveBlock = record("^KV");
  // F3 and Alt-W are sent without a recorder; they must leave no character in the text.
  Run({K(k::F2), K(k::CtrlL), K(k::CtrlQ), K('f'), K(k::CtrlO), K('l'), K(k::AltA), K(k::CtrlK), K('v'),
       K(k::F3), K(k::AltW)});
  EXPECT_EQ(called, (std::vector<std::string>{"F2", "^L", "^QF", "^OL", "Alt-A", "^KV"}));
  EXPECT_EQ(Line(1), "");
}

TEST_F(KeyLoopTest, TheWindowFollowsACursorMovedWhileTheEditorWasLeft) {
  // As after "Neu" from the menu: the cursor back at column 10, the window still scrolled.
  SetText({"abc"});
  // The window now starts right of the cursor's column 10, so the editor has to scroll back before
  // it waits for a key.
  Editor().FirstVisibleColumn = 21;
  At(1, 10);
  // Queued in advance, because EditText keeps running until a leaving key arrives.
  terminal_->pushKey(k::Escape);
  editor::EditText();
  // Where the cursor stood while the key was awaited.
  EXPECT_EQ(platform::Screen().cursorColumn(), 10);
  EXPECT_EQ(platform::Screen().cursorRow(), 3);
  EXPECT_EQ(Editor().FirstVisibleColumn, 1);
  EXPECT_EQ(platform::Screen().charAt(10, 2), '>');
  EXPECT_EQ(platform::Screen().charAt(1, 3), 'a');
}

TEST_F(KeyLoopTest, LeavingKeysEndTheEditor) {
  for (std::uint8_t key : {k::Escape, k::F10, k::MouseRightButton}) {
    terminal_->pushKey(key);
    EXPECT_EQ(editor::EditorPass(), editor::LeaveEditorKey);
    EXPECT_FALSE(Editor().QuitRequested);
  }
  terminal_->pushKey(k::CtrlK);
  terminal_->pushKey('d', true);
  EXPECT_EQ(editor::EditorPass(), editor::LeaveEditorKey);
  // Alt-X comes last because it sets QuitRequested, which the loop above expects to be false after
  // the other keys.
  terminal_->pushKey(k::AltX);
  EXPECT_EQ(editor::EditorPass(), editor::LeaveEditorKey);
  EXPECT_TRUE(Editor().QuitRequested);
}

TEST_F(KeyLoopTest, F5TypesTheCurrentAsciiCharacter) {
  Editor().CurrentAsciiChar = 'F';
  Run({K(k::F5)});
  // As a character in the text, 255 would be the paragraph mark, so F5 enters a blank for it.
  Editor().CurrentAsciiChar = 255;
  Run({K(k::F5)});
  Editor().CurrentAsciiChar = 'G';
  Run({K(k::F5)});
  EXPECT_EQ(Line(1), "         F G");
}

TEST_F(KeyLoopTest, ATypedCharacter255IsABlankAndStaysInTheEditor) {
  // The no-break space arrives as the plain character 255, the code that leaves the editor.
  terminal_->pushKey('a', true);
  terminal_->pushKey(255, true);
  terminal_->pushKey('b', true);
  EXPECT_EQ(editor::EditorPass(), 'a');
  EXPECT_EQ(editor::EditorPass(), ' ');
  EXPECT_EQ(editor::EditorPass(), 'b');
  EXPECT_EQ(Line(1), "         a b");
}

TEST_F(KeyLoopTest, InsToggleShowsInsInTheStatusLine) {
  editor::ShowFullStatus();
  EXPECT_EQ(platform::Screen().rowText(1, 50, 52), "INS");
  Run({K(k::Ins)});
  EXPECT_TRUE(Editor().OverwriteMode);
  EXPECT_EQ(platform::Screen().rowText(1, 50, 52), "   ");
}

TEST_F(KeyLoopTest, EmptyLinesAtTheEndAreTrimmedOnePerKey) {
  for (int n = 1; n <= 500; ++n) editor::PutLine(n, "z");
  for (int n = 480; n <= 500; ++n) editor::PutLine(n, "");  // the store drops only the last
  EXPECT_EQ(Store().LineCount, 499);
  At(1, 1);
  Run({K(k::Right), K(k::Right), K(k::Right)});
  EXPECT_EQ(Store().LineCount, 496);
  // Only 17 more lines can go, from 496 down to 479, the last one that still holds "z". The
  // remaining passes must leave it alone.
  for (int i = 0; i < 30; ++i) Run({K(k::Left)});
  EXPECT_EQ(Store().LineCount, 479);
}

TEST_F(KeyLoopTest, ATextModuleIsTypedAsKeystrokes) {
  const test_support::ScratchDirectory dir("tavrin-module-", test_support::ScratchDirectory::Mode::Stay);
  const std::string name = (dir.path() / "modul.txt").string();
  // The mark, CR and LF together act as one Enter, and 0x1A ends the module, so "danach" is not
  // typed. The literal is split there because "d" and "a" would otherwise be read as part of the
  // hex escape.
  ASSERT_TRUE(platform::WriteWholeFile(name, "ab\xFF\r\n\tc\x1A" "danach"));
  ASSERT_TRUE(editor::StartTextModuleFeed(name));
  At(1, 1);
  // KeyboardInput is false while the module feeds keys. The limit of 20 passes keeps the test from
  // hanging if the feed should not end.
  for (int pass = 0; pass < 20 && !Editor().KeyboardInput; ++pass) editor::EditorPass();
  EXPECT_TRUE(Editor().KeyboardInput);
  EXPECT_EQ(Line(1), "ab" + kMark);
  EXPECT_EQ(Line(2), std::string(19, ' ') + "c");  // Enter to the left margin, Tab to 20
  EXPECT_EQ(Store().LineCount, 2);
  EXPECT_EQ(Editor().CursorColumn, 21);

  // A module whose last byte is a letter types it once.
  ASSERT_TRUE(platform::WriteWholeFile(name, "xyz"));
  // The second module goes on at the cursor, right behind the "c" the first one typed.
  ASSERT_TRUE(editor::StartTextModuleFeed(name));
  for (int pass = 0; pass < 20 && !Editor().KeyboardInput; ++pass) editor::EditorPass();
  EXPECT_EQ(Line(2), std::string(19, ' ') + "cxyz");
}

TEST_F(KeyLoopTest, ATextModuleSurvivesLeavingTheEditor) {
  const test_support::ScratchDirectory dir("tavrin-module-", test_support::ScratchDirectory::Mode::Stay);
  const std::string name = (dir.path() / "modul.txt").string();
  ASSERT_TRUE(platform::WriteWholeFile(name, "a\x1B" "b"));
  ASSERT_TRUE(editor::StartTextModuleFeed(name));
  At(1, 1);
  EXPECT_EQ(editor::EditorPass(), 'a');
  EXPECT_EQ(editor::EditorPass(), editor::LeaveEditorKey);  // ESC from the module leaves
  EXPECT_FALSE(Editor().KeyboardInput);
  EXPECT_EQ(editor::EditorPass(), 'b');  // and feeding goes on when the editor is entered again
  // The letter "b" was the last byte, and it takes one more pass to come to the end of the module
  // and hand input back to the keyboard.
  editor::EditorPass();
  EXPECT_TRUE(Editor().KeyboardInput);
  EXPECT_EQ(Line(1), "ab");
}

TEST_F(KeyLoopTest, EnterIsRefusedWhenTheTextIsFull) {
  editor::PutLine(1, "abcdef");
  editor::PutLine(editor::MaxLines, "ende");
  At(1, 4);
  Run({K(k::Enter)});
  EXPECT_EQ(Line(1), "abcdef");
  EXPECT_EQ(Line(editor::MaxLines), "ende");
  EXPECT_EQ(messages, std::vector<std::string>{"Textspeicher voll!"});
  EXPECT_EQ(Editor().CursorLine, 1);
}

}  // namespace
}  // namespace editor_test
