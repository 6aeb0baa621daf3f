/*
 * Checks how editor commands mark, copy, move, delete, fill, frame, read and write a block of
 * text. A test puts lines into the text, sets the block marks and the cursor through the fixture's
 * helpers, runs a command, and compares the lines, the marks and sometimes the cursor or the
 * messages. Lines and columns count from 1. Columns 1 to 140 make a block of whole lines, which
 * commands insert or remove as lines, while a narrower block is handled as a rectangle of cells.
 * Keys for a prompt are queued before the command that reads them.
 */
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "editor/block_commands.h"

namespace editor_test {
namespace {

using editor::Editor;
using editor::Store;

class BlockTest : public CommandsTest {
 protected:
  // Writes the marks straight into the store, without the corrections MarkBlockBegin and
  // MarkBlockEnd make, so the caller must pass them in order. Without column arguments the block
  // covers whole lines.
  void Block(int firstLine, int lastLine, int firstColumn = 1, int lastColumn = 140) {
    Store().BlockFirstLine = static_cast<std::int16_t>(firstLine);
    Store().BlockLastLine = static_cast<std::int16_t>(lastLine);
    Store().BlockFirstColumn = static_cast<std::int16_t>(firstColumn);
    Store().BlockLastColumn = static_cast<std::int16_t>(lastColumn);
  }
  void Cursor(int line, int column) {
    Editor().CursorLine = static_cast<std::int16_t>(line);
    Editor().CursorColumn = static_cast<std::int16_t>(column);
  }
  void ExpectBlock(int firstLine, int lastLine, int firstColumn, int lastColumn, const char* what = "") {
    EXPECT_EQ(Store().BlockFirstLine, firstLine) << what;
    EXPECT_EQ(Store().BlockLastLine, lastLine) << what;
    EXPECT_EQ(Store().BlockFirstColumn, firstColumn) << what;
    EXPECT_EQ(Store().BlockLastColumn, lastColumn) << what;
  }
  void Numbered(int count) {
    for (int i = 1; i <= count; ++i) editor::PutLine(i, "L" + std::to_string(i));
  }
};

TEST_F(BlockTest, MarkingRules) {
  SetText({"eins zwei", "drei"});
  Cursor(5, 20);
  editor::MarkBlockBegin();
  Cursor(3, 30);
  editor::MarkBlockEnd();  // above the begin: the begin moves to the end's line
  ExpectBlock(3, 3, 20, 30);
  // Begin column 20 lies right of the new end column 10, so the begin follows to 10 and the block
  // is one cell wide.
  Cursor(3, 10);
  editor::MarkBlockEnd();  // left of the begin
  ExpectBlock(3, 3, 10, 10);
  editor::ExtendBlock();
  ExpectBlock(3, 3, 1, 140);

  Cursor(1, 7);
  // In "eins zwei" the second word fills columns 6 to 9, and column 7 lies inside it.
  editor::MarkWord();
  ExpectBlock(1, 1, 6, 9);
  Cursor(1, 5);  // on a blank: nothing
  editor::MarkWord();
  ExpectBlock(1, 1, 6, 9);
}

TEST_F(BlockTest, ParagraphBounds) {
  SetText({"a", "b\xFF", "c", "d", "", "e\xFF", "f"});
  struct Case {
    int cursor, first, last;
  };
  const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 3, 4}, {4, 3, 4}, {5, 0, 0}, {6, 6, 6}, {7, 7, 7}};
  for (const Case& c : cases) {
    Cursor(c.cursor, 1);
    const editor::Paragraph p = editor::ParagraphBounds();
    EXPECT_EQ(p.first, c.first) << c.cursor;
    if (p.first) {
      EXPECT_EQ(p.last, c.last) << c.cursor;
    }
  }
  editor::ClearText();
  SetText({"nur\xFF", "zwei"});
  Cursor(1, 1);
  EXPECT_EQ(editor::ParagraphBounds().last, 1);
  Cursor(2, 1);
  editor::MarkParagraph();
  ExpectBlock(2, 2, 1, 140);
}

TEST_F(BlockTest, WholeLineCopyAndMove) {
  Numbered(10);
  Block(5, 7);
  Cursor(2, 30);
  editor::CopyBlock();
  EXPECT_EQ(Line(2), "L5");
  EXPECT_EQ(Line(4), "L7");
  EXPECT_EQ(Line(5), "L2");
  EXPECT_EQ(Line(8), "L5");
  EXPECT_EQ(Line(10), "L7");
  ExpectBlock(2, 4, 1, 140);
  EXPECT_EQ(Editor().CursorColumn, 1);

  Cursor(3, 1);  // into itself
  editor::CopyBlock();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Block kann nicht in sich selbst kopiert werden!");
  editor::MoveBlock();  // silently nothing
  EXPECT_EQ(messages.size(), 1u);

  editor::ClearText();
  Numbered(25);
  Block(5, 7);
  Cursor(20, 9);
  editor::MoveBlock();
  EXPECT_EQ(Line(5), "L8");
  EXPECT_EQ(Line(16), "L19");
  EXPECT_EQ(Line(17), "L5");
  EXPECT_EQ(Line(19), "L7");
  EXPECT_EQ(Line(20), "L20");
  EXPECT_EQ(Editor().CursorLine, 17);
  ExpectBlock(17, 19, 1, 140);

  Block(3, 3);
  Cursor(10, 1);
  editor::MoveBlock();
  EXPECT_EQ(Line(9), "L3");
  EXPECT_FALSE(editor::BlockMarked());  // a moved single line is no longer marked
}

// Cell blocks overwrite the target instead of pushing text aside. Where source and target overlap,
// the source must be read before it is overwritten: copying "bcd" from column 2 to 4 cell by cell
// would put "b" over the "d" and give "bcb".
TEST_F(BlockTest, CellCopyAndMoveOnOverlappingTargets) {
  struct Case {
    const char* what;
    bool move;
    int line, column;  // target
    std::vector<std::string> expected;
  };
  const std::vector<std::string> text = {"abcdefgh", "ijklmnop", "qrstuvwx"};
  // The block: columns 2..4 of lines 1..2 ("bcd", "jkl").
  const Case cases[] = {
      {"copy two columns right", false, 1, 4, {"abcbcdgh", "ijkjklop", "qrstuvwx"}},
      {"copy one column left", false, 1, 1, {"bcddefgh", "jkllmnop", "qrstuvwx"}},
      {"copy one line down", false, 2, 2, {"abcdefgh", "ibcdmnop", "qjkluvwx"}},
      {"move one line up and right", true, 1, 3, {"abjklfgh", "i rstnop", "q   uvwx"}},
      // The source cell of "l" lies outside the target: it is left blank.
      {"move down and left", true, 2, 1, {"a   efgh", "bcd mnop", "jkltuvwx"}},
  };
  for (const Case& c : cases) {
    editor::ClearText();
    SetText(text);
    // This case is picked by its label, so the label here and in the table must change together.
    if (c.what == std::string("move one line up and right")) {
      Block(2, 3, 2, 4);  // "jkl", "rst" go to line 1, column 3
    } else {
      Block(1, 2, 2, 4);
    }
    Cursor(c.line, c.column);
    c.move ? editor::MoveBlock() : editor::CopyBlock();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Line(i + 1), editor::TrimRight(c.expected[static_cast<std::size_t>(i)])) << c.what << " line " << i + 1;
    EXPECT_EQ(Editor().CursorColumn, c.column) << c.what;
    EXPECT_EQ(Store().BlockFirstColumn, c.column) << c.what;
    EXPECT_EQ(Store().BlockFirstLine, c.line) << c.what;
  }
}

TEST_F(BlockTest, CellMovesKeepTheParagraphMarks) {
  // The last column of the block ends right in front of the marks.
  SetText({"Eins     Ein\xFF", "Zwei     Zwe\xFF", "Drei"});
  // "Ein" and "Zwe" fill columns 10 to 12 and the marks stand in column 13.
  Block(1, 2, 10, 12);
  Cursor(1, 10);
  editor::MoveBlock();  // onto itself
  EXPECT_EQ(Line(1), "Eins     Ein\xFF");
  EXPECT_EQ(Line(2), "Zwei     Zwe\xFF");
  // A block over the marks' cells moves the text, never the marks.
  Block(1, 2, 10, 14);
  Cursor(2, 1);
  editor::MoveBlock();
  EXPECT_EQ(Line(1), "Eins\xFF");
  EXPECT_EQ(Line(2), "Ein\xFF");
  EXPECT_EQ(Line(3), "Zwe");
}

TEST_F(BlockTest, CellsBeyondColumn140AreSkipped) {
  SetText({"abcdef"});
  Block(1, 1, 1, 6);
  // Six cells starting at column 137 would reach 142. Four fit, "ef" is dropped, and the new block
  // ends at 140.
  Cursor(1, 137);
  editor::CopyBlock();
  EXPECT_EQ(editor::GetLine(1).substr(136), "abcd");
  ExpectBlock(1, 1, 137, 140);
}

TEST_F(BlockTest, DeleteFillAndFrame) {
  SetText({"abcdefgh", "ijklmnop", "qrstuvwx", "yz"});
  Block(1, 2, 3, 5);
  Editor().CurrentAsciiChar = '*';
  editor::FillBlock();
  EXPECT_EQ(Line(1), "ab***fgh");
  EXPECT_TRUE(editor::BlockMarked());
  editor::DeleteBlock();  // a column block is blanked, the text behind stays
  EXPECT_EQ(Line(2), "ij   nop");
  EXPECT_FALSE(editor::BlockMarked());

  Block(2, 3);
  editor::DeleteBlock();  // whole lines are removed
  EXPECT_EQ(Line(2), "yz");
  EXPECT_EQ(Store().LineCount, 2);

  editor::ClearText();
  SetText({"..........", "..........", ".........."});
  Block(1, 3, 2, 6);
  // FrameBlock asks first: "n" and Escape leave the text alone, "j" draws.
  Key('n');
  editor::FrameBlock();
  EXPECT_EQ(Line(1), "..........");
  Key(keys::Escape);
  editor::FrameBlock();
  EXPECT_EQ(Line(1), "..........");
  Key('j');
  // The frame is drawn over the block's own edge cells, columns 2 and 6, and the cells inside keep
  // their text.
  editor::FrameBlock();
  EXPECT_EQ(Line(1), ".\xDA\xC4\xC4\xC4\xBF....");
  EXPECT_EQ(Line(2), ".\xB3...\xB3....");
  EXPECT_EQ(Line(3), ".\xC0\xC4\xC4\xC4\xD9....");
  EXPECT_TRUE(editor::BlockMarked());

  // Top and bottom edge fall on the same line here, and the bottom corners win. Column 6 still
  // shows the side of the earlier frame.
  Block(2, 2, 1, 4);  // one line: └──┘
  Key('j');
  editor::FrameBlock();
  EXPECT_EQ(Line(2), "\xC0\xC4\xC4\xD9.\xB3....");
}

TEST_F(BlockTest, CommandsWithoutABlockSayIt) {
  SetText({"x"});
  for (auto command : {editor::CopyBlock, editor::MoveBlock, editor::DeleteBlock, editor::FillBlock,
                       editor::FrameBlock, editor::GotoBlockBegin, editor::GotoBlockEnd}) {
    messages.clear();
    command();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Es ist kein Block markiert!");
  }
  // The jump goes to the marked position even though the text has just one line.
  Block(3, 4, 5, 6);
  editor::GotoBlockEnd();
  EXPECT_EQ(Editor().CursorLine, 4);
  EXPECT_EQ(Editor().CursorColumn, 6);
}

TEST_F(BlockTest, ReadAndWriteBlocks) {
  ASSERT_TRUE(platform::WriteWholeFile("teil.txt", "eins\r\nzwei\r\ndrei\xFF\r\n"));
  Numbered(12);
  Cursor(10, 4);
  Answer("teil.txt");
  editor::ReadBlock();
  EXPECT_EQ(Line(9), "L9");
  EXPECT_EQ(Line(10), "eins");
  EXPECT_EQ(Line(12), "drei\xFF");
  EXPECT_EQ(Line(13), "L10");
  ExpectBlock(10, 12, 1, 140);
  EXPECT_EQ(Editor().CursorLine, 10);
  EXPECT_EQ(editor::TextFiles().BlockFileName, "teil.txt");

  Key(keys::Enter);  // the name is kept for the next time
  editor::ReadBlock();
  // 12 lines plus two insertions of three.
  EXPECT_EQ(Store().LineCount, 18);

  Replace("fehlt.txt");
  editor::ReadBlock();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "fehlt.txt nicht gefunden!");

  // Columns 3 to 4 are ignored: whole lines are written and the marks widen to match. A name
  // without an extension gets ".TXT", and the name of the edited text does not change.
  Block(10, 11, 3, 4);
  Replace("raus");
  editor::WriteBlock();
  EXPECT_EQ(File("raus.TXT"), "eins\r\nzwei\r\n");
  ExpectBlock(10, 11, 1, 140);
  EXPECT_EQ(Editor().CurrentFileName, "NONAME.TXT");

  editor::HideBlock();  // no block: still a file, without lines
  Answer("leer");
  editor::WriteBlock();
  EXPECT_TRUE(platform::FileSizeOf("leer.TXT") == 0);
  EXPECT_FALSE(File("leer.TXT").size());
}

TEST_F(BlockTest, ABlockFileTooLongForTheTextStaysPartlyInserted) {
  ASSERT_TRUE(platform::WriteWholeFile("teil.txt", "eins\r\nzwei\r\ndrei\r\n"));
  // One free line is left at the end. The first inserted line pushes this one to MaxLines, the
  // second no longer fits, and the block covers just the line that went in.
  editor::PutLine(editor::MaxLines - 1, "vorletzte");
  Cursor(1, 4);
  Answer("teil.txt");
  editor::ReadBlock();
  EXPECT_EQ(Line(1), "eins");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Line(editor::MaxLines), "vorletzte");
  ExpectBlock(1, 1, 1, 140);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "teil.txt konnte nicht ganz geladen werden");
}

}  // namespace
}  // namespace editor_test
