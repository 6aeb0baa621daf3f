/*
 * Checks how lines are tidied, justified, centred and reflowed, first on plain strings and then
 * through the editor commands. The LineFunctions tests need no fixture, since those functions take
 * a line or a list of lines with margins and return the result. FormattingTest works on the global
 * text: Margins and MarkLines set the margins and the block, a command runs, and the test reads
 * the lines, the block limits and the messages. A command that refuses must leave the text as it
 * was.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "editor/block_commands.h"
#include "editor/editing_commands.h"
#include "editor/formatting.h"
#include "editor/line_format.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::Store;

// Columns count from 1, so a text at column 10 gets nine blanks. The column must be at least 1,
// because a negative count would turn into a huge size.
std::string At(int column, std::string_view text) { return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text); }
// The line functions return lines padded to 140 characters; this removes the padding so they can
// be compared with short literals.
std::string Trim(const std::string& s) { return editor::TrimRight(s); }

TEST(LineFunctions, NormaliseJustifyAndCentre) {
  struct Case {
    const char* what;
    std::string result, expected;
  };
  // Justifying "one two three four" from column 10 has to fill up to column 32, which is 23 places
  // for 18 characters. The 5 extra blanks go round the three gaps from the right, so the gaps
  // become 2, 3 and 3. Centring starts at (left + right - length) / 2 + 1: ten letters between 10
  // and 70 give 70 / 2 + 1 = 36.
  const Case cases[] = {
      {"normalise: runs of blanks shrink, indent replaces leading blanks",
       Trim(editor::NormaliseLine("   ab    c", 10).line), At(10, "ab c")},
      {"justify: gaps widened from the right until column 32",
       Trim(editor::JustifyLine(At(10, "one two three four"), 10, 32)), At(10, "one  two   three   four")},
      {"justify: a paragraph's last line is only tidied",
       Trim(editor::JustifyLine(At(3, "one  two three\xFF"), 10, 32)), At(10, "one two three\xFF")},
      {"justify: one word of two letters or more is not spread",
       Trim(editor::JustifyLine("abc d", 10, 32)), At(10, "abc d")},
      {"justify: a line already beyond the margin stays tidied",
       Trim(editor::JustifyLine(At(10, "aaaaaaaaaa bbbbbbbbbbbbbbbbbbbb"), 10, 32)),
       At(10, "aaaaaaaaaa bbbbbbbbbbbbbbbbbbbb")},
      {"justify: right margin 140 never reads beyond the line",
       Trim(editor::JustifyLine("ab cd", 1, 140)).substr(0, 2), "ab"},
      {"centre: a 10-character word between 10 and 70 starts at column 36",
       Trim(editor::CentreLine("   abcdefghij", 10, 70)), At(36, "abcdefghij")},
      {"centre: text wider than the margins starts at the left margin",
       Trim(editor::CentreLine(std::string(65, 'x'), 10, 70)), At(10, std::string(65, 'x'))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;

  // A word of one letter does not count, so "ab c" gives 1. This is also why "abc d" is not spread
  // above.
  EXPECT_EQ(editor::NormaliseLine("   ab    c", 10).wordCount, 1);
  EXPECT_EQ(editor::NormaliseLine(std::string(200, 'x'), 5).line.size(), 140u);
  EXPECT_EQ(editor::JustifyLine(At(10, "one two three four"), 10, 32).size(), 140u);
  // The paragraph mark counts as part of its word: "abcde" and the mark make 6.
  EXPECT_EQ(editor::LongestWord("  ab abcde\xFF  x   "), 6);
  EXPECT_EQ(editor::LongestWord(""), 0);
}

TEST(LineFunctions, FlowMergesParagraphsIntoOneJustifiedParagraph) {
  const std::vector<std::string> input = {"eins zwei drei\xFF", "vier fuenf sechs sieben acht neun zehn\xFF"};
  const editor::FlowResult flow = editor::FlowLines(input, 1, 21, 200);
  // Stops the test here on a refusal, because the lines are indexed below.
  ASSERT_TRUE(flow.ok);
  ASSERT_EQ(flow.lines.size(), 3u);
  // Blanks left over go to the gaps at the right end of a line.
  EXPECT_EQ(Trim(flow.lines[0]), "eins zwei  drei  vier");
  // The words take 18 of 21 places. The 3 extra blanks go right, left, right, so the gaps become 2
  // and 3.
  EXPECT_EQ(Trim(flow.lines[1]), "fuenf  sechs   sieben");
  // The last line is not spread. It carries the only mark left; the one behind the first "drei"
  // went when the paragraphs were merged.
  EXPECT_EQ(Trim(flow.lines[2]), "acht neun zehn\xFF");
  for (const std::string& line : flow.lines) EXPECT_EQ(line.size(), 140u);
}

TEST(LineFunctions, FlowLeavesNoEmptyLinesAtExactFits) {
  // A word as long as the margin distance fills a line alone; a run that ends exactly at
  // the margin puts its mark on that line, not on a line of its own.
  const editor::FlowResult word = editor::FlowLines({"ab " + std::string(20, 'w') + " cd"}, 1, 21, 200);
  ASSERT_TRUE(word.ok);
  ASSERT_EQ(word.lines.size(), 3u);
  EXPECT_EQ(Trim(word.lines[0]), "ab");
  EXPECT_EQ(Trim(word.lines[1]), std::string(20, 'w'));
  EXPECT_EQ(Trim(word.lines[2]), "cd\xFF");

  // The text has 9 + 1 + 10 = 20 characters, just the distance between the margins, and the mark
  // still fits behind it in column 21.
  const editor::FlowResult exact = editor::FlowLines({"aaaaaaaaa bbbbbbbbbb"}, 1, 21, 200);
  ASSERT_TRUE(exact.ok);
  ASSERT_EQ(exact.lines.size(), 1u);
  EXPECT_EQ(Trim(exact.lines[0]), "aaaaaaaaa bbbbbbbbbb\xFF");
}

TEST(LineFunctions, FlowRefusesMoreLinesThanBuffers) {
  // That makes 240 words, and four of them fit between margins 10 and 31, so the result needs 60
  // lines: more than 20 buffers, fewer than 200.
  std::vector<std::string> input(30, "wort wort wort wort wort wort wort wort");
  EXPECT_FALSE(editor::FlowLines(input, 10, 31, 20).ok);
  EXPECT_TRUE(editor::FlowLines(input, 10, 31, 200).ok);
}

class FormattingTest : public CommandsTest {
 protected:
  void Margins(int left, int right) {
    Editor().LeftTextMargin = static_cast<std::uint8_t>(left);
    Editor().RightTextMargin = static_cast<std::uint8_t>(right);
  }
  // Marks whole lines by taking columns 1 to 140.
  void MarkLines(int first, int last) {
    Store().BlockFirstLine = static_cast<std::int16_t>(first);
    Store().BlockLastLine = static_cast<std::int16_t>(last);
    Store().BlockFirstColumn = 1;
    Store().BlockLastColumn = 140;
  }
};

TEST_F(FormattingTest, BlockFormattingRefusalsChangeNothing) {
  struct Case {
    const char* what;
    int left, right;
    bool marked;
    std::vector<std::string> text;
    long heap;
    std::string message;
  };
  const std::vector<std::string> two = {"eins zwei drei", "vier fuenf"};
  // The third case is one letter over the limit, with 21 letters against a margin distance of 30 -
  // 10 = 20. A heap of 0 in the last case is a signal to the loop below and not a budget.
  const Case cases[] = {
      {"margins 10 and 25", 10, 25, true, two, platform::HeapBudget::DefaultBudget, "Block ist zu schmal"},
      {"no block", 10, 70, false, two, platform::HeapBudget::DefaultBudget, "Es ist kein Block markiert!"},
      {"a word wider than the margins", 10, 30, true, {"kurz", std::string(21, 'x')},
       platform::HeapBudget::DefaultBudget,
       "Blockformatierung nicht m\x94glich!\nIn einer Zeile ist ein Wort gr\x94\xE1" "er als die Textbegrenzung!"},
      {"no memory for buffers", 10, 70, true, two, 0, "Keine Blockformatierung m\x94glich!"},
  };
  for (const Case& c : cases) {
    editor::ClearText();
    SetText(c.text);
    Margins(c.left, c.right);
    if (c.marked) MarkLines(1, 2);
    // Has to come after SetText, because the budget is based on what the stored text already uses.
    // The 30000 bytes on top are too few for the buffers.
    platform::Heap().setBudget(c.heap == 0 ? platform::Heap().used() + 30000 : c.heap);
    messages.clear();
    editor::FormatBlock(true);
    // Put back before the checks, so the next case can store its text again.
    platform::Heap().setBudget(platform::HeapBudget::DefaultBudget);
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0], c.message) << c.what;
    EXPECT_EQ(Line(1), c.text[0]) << c.what;
    EXPECT_EQ(Line(2), c.text[1]) << c.what;
  }
}

TEST_F(FormattingTest, BlockTooLongForTheBuffersNamesTheLimit) {
  std::vector<std::string> text(100, "wort");
  SetText(text);
  MarkLines(1, 100);
  // Measured once the text is stored, so any difference at the end comes from the formatting
  // buffers alone.
  const long used = platform::Heap().used();
  editor::FormatBlock(true);
  ASSERT_EQ(messages.size(), 1u);
  // (70 - 10) * 200 div 140 = 85, less 10.
  EXPECT_EQ(messages[0], " \nDer von Ihnen gew\x84hlte Block zur Formatierung ist zu gro\xE1 !\n"
                         "Der Block darf z.Z. nicht l\x84nger als  75 sein!");
  EXPECT_EQ(Line(100), "wort");
  EXPECT_EQ(platform::Heap().used(), used);  // the buffers went back
}

TEST_F(FormattingTest, FormatBlockReflowsAndMarksTheResult) {
  Margins(10, 30);
  SetText({"eins zwei drei\xFF", "", "vier fuenf sechs sieben acht\xFF", "danach"});
  MarkLines(1, 3);
  editor::FormatBlock(true);
  EXPECT_TRUE(messages.empty());
  // The mark and the empty line leave blanks behind "drei": "vier" no longer fits.
  EXPECT_EQ(Line(1), At(10, "eins    zwei     drei"));
  // The words take 16 of the 21 places between columns 10 and 30. Of the 5 extra blanks the right
  // gap gets 3 and the left gap 2, which makes them 4 and 3 wide.
  EXPECT_EQ(Line(2), At(10, "vier   fuenf    sechs"));
  EXPECT_EQ(Line(3), At(10, "sieben acht\xFF"));
  EXPECT_EQ(Line(4), "danach");
  EXPECT_EQ(Store().BlockFirstLine, 1);
  EXPECT_EQ(Store().BlockLastLine, 3);
  // The marked columns were 1 to 140; afterwards the block runs from margin to margin around the
  // new lines.
  EXPECT_EQ(Store().BlockFirstColumn, 10);
  EXPECT_EQ(Store().BlockLastColumn, 30);
}

TEST_F(FormattingTest, FormatParagraphGrowsTheTextAndHidesTheBlock) {
  Margins(1, 21);
  SetText({"vorher\xFF", "eins zwei drei vier fuenf sechs sieben\xFF", "nachher"});
  Editor().CursorLine = 2;
  editor::FormatParagraph();
  EXPECT_EQ(Line(1), "vorher\xFF");
  EXPECT_EQ(Line(2), "eins zwei  drei  vier");
  EXPECT_EQ(Line(3), "fuenf sechs sieben\xFF");
  EXPECT_EQ(Line(4), "nachher");
  EXPECT_FALSE(editor::BlockMarked());

  Editor().CursorLine = 10;  // an empty line: nothing happens
  editor::FormatParagraph();
  EXPECT_EQ(Store().LineCount, 4);
  EXPECT_TRUE(messages.empty());
}

TEST_F(FormattingTest, TypingWrapsRaggedOrJustified) {
  // Installs the real wrapping, which TypeCharacter then reaches through the hook as the cursor
  // passes the right margin.
  editor::Hooks().wrapLine = editor::WrapLine;
  const std::string words = "ab cdef gh ijklm nopq rs tu vwxyz";
  for (bool justify : {false, true}) {
    editor::ClearText();
    Margins(10, 30);
    Editor().JustifyMode = justify;
    Editor().CursorColumn = 10;
    for (char c : words) editor::TypeCharacter(c);
    // The "q" typed in column 30 wraps its word "nopq".
    EXPECT_EQ(Line(1), justify ? At(10, "ab  cdef   gh   ijklm") : At(10, "ab cdef gh ijklm")) << justify;
    EXPECT_EQ(Line(2), At(10, "nopq rs tu vwxyz")) << justify;
    EXPECT_EQ(Editor().CursorLine, 2);
    EXPECT_EQ(Editor().CursorColumn, 26);
  }
}

TEST_F(FormattingTest, LineCommandsAndMargins) {
  Margins(10, 70);
  SetText({"   ab    c"});
  editor::ReformatLine();
  EXPECT_EQ(Line(1), At(10, "ab c"));
  editor::CentreCursorLine();
  // Four characters between 10 and 70 start at (80 - 4) / 2 + 1 = 39.
  EXPECT_EQ(Line(1), At(39, "ab c"));

  Editor().CursorColumn = 75;
  // The order of these calls matters, as each margin is checked against the other's current value.
  // Column 75 is refused as a left margin while the right one is 70, then accepted as the right
  // margin.
  editor::SetLeftMargin();  // not left of the right margin: refused
  EXPECT_EQ(Editor().LeftTextMargin, 10);
  editor::SetRightMargin();
  EXPECT_EQ(Editor().RightTextMargin, 75);
  Editor().CursorColumn = 5;
  editor::SetRightMargin();  // not right of the left margin: refused
  EXPECT_EQ(Editor().RightTextMargin, 75);
  editor::SetLeftMargin();
  EXPECT_EQ(Editor().LeftTextMargin, 5);
}

TEST_F(FormattingTest, ReformatAndCentreBlockTakeWholeLines) {
  Margins(10, 70);
  SetText({"  a  b", "  c  d", "  e  f"});
  Store().BlockFirstLine = 1;
  Store().BlockLastLine = 2;
  // Columns 3 and 4 cover only part of each line, yet the lines are tidied from their first
  // character on.
  Store().BlockFirstColumn = 3;
  Store().BlockLastColumn = 4;
  editor::ReformatBlock();
  EXPECT_EQ(Line(1), At(10, "a b"));
  EXPECT_EQ(Line(2), At(10, "c d"));
  EXPECT_EQ(Line(3), "  e  f");
  editor::HideBlock();
  editor::CentreBlock();  // no block: no line
  // With the block hidden the limits no longer apply; otherwise "a b" would have moved from column
  // 10 towards the middle.
  EXPECT_EQ(Line(1), At(10, "a b"));
}

}  // namespace
}  // namespace editor_test
