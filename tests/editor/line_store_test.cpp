/*
 * Checks the store that holds the editor's text: writing, inserting, deleting and changing single
 * characters, with lines and columns counted from 1. A line reads back through GetLine padded to
 * 140 characters, while StoredLine shows the shorter form kept on the heap. The cases also watch
 * the state in Store() that these calls share: line count, block corners, modified flag and
 * shortage flag. Heap use is compared in exact bytes, so a change to the storage format shows up
 * here.
 */
#include <gtest/gtest.h>

#include "editor/line_store.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

using editor::GetLine;
using editor::PutLine;
using editor::Store;

using LineStoreTest = EditorFixture;

TEST_F(LineStoreTest, BlankLineIsEmptyAndLowersTheCountByOne) {
  SetText({"eins", "zwei", "drei"});
  PutLine(3, "      ");
  EXPECT_EQ(GetLine(3), editor::BlankLine());
  EXPECT_EQ(editor::StoredLine(3), "");
  EXPECT_EQ(Store().LineCount, 2);
  PutLine(1, "");  // not the last line: the count stays
  EXPECT_EQ(Store().LineCount, 2);
}

// A mark inside the text becomes a blank and one mark is put behind the last character: a, two
// marks, two blanks and b give a, four blanks, b and the mark. The last input has 144 characters.
// It is cut to 140, which leaves its mark in the final column.
TEST_F(LineStoreTest, ParagraphMarkAlwaysEndsTheStoredText) {
  struct Case {
    std::string in, stored;
  } cases[] = {
      {"abc\xFF" "de", "abc de\xFF"},
      {"\xFF     ", "\xFF"},
      {"a\xFF\xFF  b", "a    b\xFF"},
      {std::string(140, 'x'), std::string(140, 'x')},
      {std::string(139, 'x') + "\xFF" + "yyyy", std::string(139, 'x') + "\xFF"},
  };
  for (const Case& c : cases) {
    PutLine(1, c.in);
    EXPECT_EQ(editor::StoredLine(1), c.stored) << c.in;
    EXPECT_EQ(GetLine(1).size(), 140u);
  }
}

TEST_F(LineStoreTest, LinesBeyondTheTextReadBlank) {
  SetText({"eins"});
  editor::MoveLine(1, 10000);  // the spare margin holds a block now
  EXPECT_EQ(GetLine(10000), editor::BlankLine());
  PutLine(10001, "versteckt");
  EXPECT_EQ(GetLine(10001), editor::BlankLine());
  EXPECT_EQ(editor::StoredLine(10001), "");
}

TEST_F(LineStoreTest, StoringBehindTheEndRaisesTheCount) {
  for (int n = 1; n <= 20; ++n) PutLine(n, "z" + std::to_string(n));
  PutLine(500, "weit");
  EXPECT_EQ(Store().LineCount, 500);
  for (int n = 21; n < 500; ++n) ASSERT_EQ(GetLine(n), editor::BlankLine()) << n;
}

TEST_F(LineStoreTest, InsertLinesShiftsTextAndBlockByOneLine) {
  for (int n = 1; n <= 10; ++n) PutLine(n, "z" + std::to_string(n));
  ASSERT_TRUE(editor::InsertLines(5, 3));
  EXPECT_EQ(Store().LineCount, 13);
  for (int n = 5; n <= 7; ++n) EXPECT_EQ(Line(n), "");
  for (int n = 8; n <= 13; ++n) EXPECT_EQ(Line(n), "z" + std::to_string(n - 3));

  Store().BlockFirstLine = 6;
  Store().BlockLastLine = 8;
  Store().BlockFirstColumn = 1;
  Store().BlockLastColumn = 140;
  editor::InsertLines(5, 1);
  EXPECT_EQ(Store().BlockFirstLine, 7);
  EXPECT_EQ(Store().BlockLastLine, 9);
}

TEST_F(LineStoreTest, DeleteLinesIsCutAtTheEndOfTheText) {
  for (int n = 1; n <= 10; ++n) PutLine(n, "z" + std::to_string(n));
  editor::DeleteLines(8, 5);
  EXPECT_EQ(Store().LineCount, 7);
  EXPECT_EQ(Line(7), "z7");
  EXPECT_EQ(Line(8), "");

  editor::DeleteLines(2, 1);
  EXPECT_EQ(Store().LineCount, 6);
  EXPECT_EQ(Line(2), "z3");
  EXPECT_EQ(Line(6), "z7");
}

// An empty text still counts one line, so the count stops at 1 instead of 0. Heap use falls back
// to the bare line table, which shows that the line blocks were given back.
TEST_F(LineStoreTest, DeletingTheWholeFullTextStaysInsideTheTable) {
  for (int n = 1; n <= editor::MaxLines; ++n) PutLine(n, "x");
  editor::DeleteLines(1, editor::MaxLines);
  EXPECT_EQ(Store().LineCount, 1);
  EXPECT_EQ(GetLine(1), editor::BlankLine());
  EXPECT_EQ(platform::Heap().used(), editor::LineTableBytes);
}

TEST_F(LineStoreTest, DeletingTheLineOfAOneLineBlockHidesTheBlock) {
  SetText({"a", "b", "c"});
  Store().BlockFirstLine = Store().BlockLastLine = 2;
  Store().BlockFirstColumn = 1;
  Store().BlockLastColumn = 1;
  editor::DeleteLines(2, 1);
  EXPECT_FALSE(editor::BlockMarked());
}

// The 200 stores pass three multiples of 64; the eight after 192 cause no further refresh.
TEST_F(LineStoreTest, FreeMemoryFieldRefreshesEverySixtyFourthLine) {
  for (int n = 1; n <= 200; ++n) PutLine(n, "x");
  EXPECT_EQ(freeMemoryShown, 3);  // 64, 128, 192
}

// A line costs its text plus two bytes. "passt" takes 7 of the 20, so 13 remain, and the next two
// lines need 18 and 17. Both are refused and stay empty though the count rises to 4, and one
// message covers both.
TEST_F(LineStoreTest, MemoryShortageIsReportedOncePerShortage) {
  SetText({"eins"});
  platform::Heap().setBudget(platform::Heap().used() + editor::StoreReserve + 20);
  PutLine(2, "passt");            // 20 bytes left above the reserve
  PutLine(3, "passt nicht mehr");
  PutLine(4, "auch nicht mehr");
  EXPECT_EQ(Line(2), "passt");
  EXPECT_EQ(Line(3), "");
  EXPECT_EQ(Line(4), "");
  EXPECT_EQ(Store().LineCount, 4);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Textspeicher voll!");
  EXPECT_TRUE(Store().MemoryFullShown);

  // With 20 bytes free again, "ok" takes 4 and fits, which ends the shortage and clears the flag.
  // The next line needs 21 with 16 left, so a second message is due.
  PutLine(2, "");  // frees 7 bytes
  PutLine(5, "ok");
  EXPECT_FALSE(Store().MemoryFullShown);
  PutLine(6, "wieder viel zu viel");
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(LineStoreTest, LineBlocksAreChargedToTheHeap) {
  const auto base = platform::Heap().used();
  EXPECT_EQ(base, editor::LineTableBytes);
  PutLine(1, "abc");
  EXPECT_EQ(platform::Heap().used(), base + 5);
  // The new block replaces the old one: 8 bytes above the base, not 5 + 8.
  PutLine(1, "abcdef");
  EXPECT_EQ(platform::Heap().used(), base + 8);
  editor::ClearText();
  EXPECT_EQ(platform::Heap().used(), base);
  EXPECT_EQ(Store().LineCount, 1);
}

TEST_F(LineStoreTest, EmptyLinesDoNotMarkTheTextModified) {
  PutLine(1, "   ");
  EXPECT_FALSE(Store().TextModified);
  PutLine(1, "a");
  EXPECT_TRUE(Store().TextModified);
  editor::ClearText();
  EXPECT_TRUE(Store().TextModified);  // only load and save clear it
}

// The flag follows a change of content, not the call itself: touching lines that are already
// empty, or lying behind the text, leaves it clear.
TEST_F(LineStoreTest, RemovedOrShiftedTextMarksTheTextModified) {
  struct Case {
    const char* name;
    void (*change)();
    bool modified;
  } cases[] = {
      {"a line emptied", [] { PutLine(2, "   "); }, true},
      {"a line deleted", [] { editor::DeleteLines(1, 1); }, true},
      {"the last line deleted", [] { editor::DeleteLines(3, 1); }, true},
      {"a line inserted", [] { editor::InsertLines(2, 1); }, true},
      {"an empty line behind the text deleted", [] { editor::DeleteLines(4, 1); }, false},
      {"empty lines behind the text inserted", [] { editor::InsertLines(5, 2); }, false},
      {"an empty line emptied", [] { PutLine(7, ""); }, false},
  };
  for (const Case& c : cases) {
    editor::ClearText();
    SetText({"eins", "zwei", "drei", ""});
    // Set by hand so that the empty fourth line belongs to the text, whatever count SetText left.
    // The flag is cleared after this because filling the text sets it.
    Store().LineCount = 4;
    Store().TextModified = false;  // as after loading
    c.change();
    EXPECT_EQ(Store().TextModified, c.modified) << c.name;
  }
}

// The last possible line is in use, so shifting would push it out. The call returns false with a
// message before it moves anything.
TEST_F(LineStoreTest, InsertionIntoAFullTextIsRefusedWithoutLoss) {
  PutLine(1, "erste");
  PutLine(editor::MaxLines, "letzte");
  EXPECT_FALSE(editor::InsertLines(1, 1));
  EXPECT_EQ(Line(1), "erste");
  EXPECT_EQ(Line(editor::MaxLines), "letzte");
  EXPECT_EQ(Store().LineCount, editor::MaxLines);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Textspeicher voll!");

  // A line 10000 would be out of reach of the text.
  EXPECT_FALSE(editor::InsertLines(editor::MaxLines + 1, 1));
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(LineStoreTest, TrailingEmptyLinesDoNotCountAgainstTheLimit) {
  PutLine(1, "erste");
  PutLine(9000, "mitte");
  Store().LineCount = editor::MaxLines;  // empty lines behind the text, not yet trimmed
  ASSERT_TRUE(editor::InsertLines(1, 999));
  EXPECT_EQ(Line(1000), "erste");
  EXPECT_EQ(Line(editor::MaxLines), "mitte");
  EXPECT_EQ(Store().LineCount, editor::MaxLines);
  EXPECT_FALSE(editor::InsertLines(1, 1));
  EXPECT_EQ(Line(editor::MaxLines), "mitte");
}

TEST_F(LineStoreTest, SetCharChangesOneColumn) {
  SetText({"abc"});
  // Column comes before line in the arguments. Column 4, between the old end and the new
  // character, is filled with a blank.
  editor::SetChar(5, 1, 'x');
  EXPECT_EQ(Line(1), "abc x");
  editor::SetChar(141, 1, 'y');  // outside the line: ignored
  EXPECT_EQ(Line(1), "abc x");
}

// The mark moves with the end of the text: d on its cell in column 4 pushes it to column 5, and
// blanking column 3 draws it back to 3. In a full line column 140 is the last cell, so the mark
// there gives way to the letter.
TEST_F(LineStoreTest, SetCharNeverWipesOutTheParagraphMark) {
  struct Case {
    std::string line;
    int column;
    char c;
    std::string stored;
  } cases[] = {
      {"abc\xFF", 4, 'd', "abcd\xFF"},            // on the mark's cell
      {"abc\xFF", 3, ' ', "ab\xFF"},              // the mark follows the text
      {"abc\xFF", 8, 'x', "abc    x\xFF"},         // behind the text
      {std::string(139, 'a') + "\xFF", 140, 'b', std::string(139, 'a') + "b"},  // no room left
      {"abc", 5, 'x', "abc x"},
  };
  for (const Case& c : cases) {
    PutLine(1, c.line);
    editor::SetChar(c.column, 1, c.c);
    EXPECT_EQ(editor::StoredLine(1), c.stored) << c.line << " column " << c.column;
  }
}

}  // namespace
}  // namespace editor_test
