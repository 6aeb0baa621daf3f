/*
 * Checks the memo editor's commands, partly by calling the line functions directly and partly by
 * feeding scripted keys to the running text area. A script is queued with Run before RunTextArea
 * starts, and it has to end with a key that leaves the editor. Then() splits the script into
 * steps, and Before(n) gives the screen as it stood at the nth Then(). The block marks, the
 * clipboard and the last file name are kept in Memo(), the text itself in the text area's lines.
 */
#include <regex>
#include <string>

#include "addresses/memo_commands.h"
#include "card_fixture.h"
#include "platform/files.h"
#include "ui/text_area.h"

namespace addresses_test {
namespace {

using addresses::Memo;

struct CentreCase {
  const char* line;
  int width;
  const char* expected;
};

class CentreTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreTest, CentresBetweenTheEdges) {
  const std::string result = addresses::MemoCenterLine(GetParam().line, GetParam().width);
  // The result has a fixed length of 100 whatever the width, so just the first width characters
  // are compared below.
  EXPECT_EQ(result.size(), 100u);
  EXPECT_EQ(result.substr(0, static_cast<std::size_t>(GetParam().width)), GetParam().expected);
}

// Blanks at both ends are ignored before centring. In width 6, abc leaves three blanks, and the
// odd one goes to the right: one before, two after.
INSTANTIATE_TEST_SUITE_P(Lines, CentreTest,
                         ::testing::Values(CentreCase{"  abc", 7, "  abc  "}, CentreCase{"  abc", 6, " abc  "},
                                           CentreCase{"abc       ", 9, "   abc   "}, CentreCase{"", 4, "    "}));

TEST(MemoLineTest, JustifyStretchesOnlyLinesOfThreeWords) {
  // Two words of two or more letters: the blanks are only collapsed.
  EXPECT_EQ(addresses::MemoJustifyLine("ab    cd  e", 20).substr(0, 20), "ab cd e             ");
  // Three: the last character lands in the last column, the gaps filled from the right.
  EXPECT_EQ(addresses::MemoJustifyLine("  ab cd   ef", 12).substr(0, 12), "ab   cd   ef");
  // Eleven characters in width 14 leave three extra blanks, one for each gap. Width 15 leaves a
  // fourth, which goes to the rightmost gap.
  EXPECT_EQ(addresses::MemoJustifyLine("aa bb cc dd", 14).substr(0, 14), "aa  bb  cc  dd");
  EXPECT_EQ(addresses::MemoJustifyLine("aa bb cc dd", 15).substr(0, 15), "aa  bb  cc   dd");
  int words = 0;
  // The 3 is the column where the text starts, hence two leading blanks. The count is 2 because
  // the single letter x is not taken as a word.
  EXPECT_EQ(addresses::MemoNormalizeLine("   x  yy   zzz", 3, 14, &words).substr(0, 14), "  x yy zzz    ");
  EXPECT_EQ(words, 2);
  // Text beyond the width is dropped.
  EXPECT_EQ(addresses::MemoNormalizeLine("ab cd ef", 1, 5).substr(0, 8), "ab cd   ");
}

class MemoTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    ui::SetTextArea(11, 5, 47, 10, 0, 7);   // 6 rows of 37 at column 11, row 5
    ui::ClearTextArea();
    ui::TextArea& a = ui::TheTextArea();
    a.options.enterEnds = true;
    // Rows and columns count from 1, so this line appears on screen row 5. No letter occurs twice
    // in the three lines, so a copied piece shows where it came from.
    a.lines[1] = "abcdefgh";
    a.lines[2] = "ijklmnop";
    a.lines[3] = "qrstuvwx";
  }
  // Cuts the blanks at the end, so expected texts need no padding; a row of blanks gives an empty
  // string.
  static std::string AreaLine(int row) {
    const std::string& line = ui::TheTextArea().lines[static_cast<std::size_t>(row)];
    const std::size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
  }
  Script& Rights(Script& s, int n) {
    for (int i = 0; i < n; ++i) s.Key(keys::Right);
    return s;
  }
};

TEST_F(MemoTest, BlockIsHighlightedCopiedAndBlanked) {
  // The block runs from row 1, column 3 to row 2, column 5. It is a rectangle, so it holds cde and
  // klm and not the rest of row 1.
  Script s;
  s.Key(keys::Right).Key(keys::Right).Key(keys::AltB).Key(keys::Down).Key(keys::Right).Key(keys::Right).Key(keys::AltE)
      .Then()
      .Key(keys::Down).Key(keys::Home).Key(keys::AltK)
      .Then()
      .Key(keys::AltY).Key(keys::Escape);
  Run(s);
  ui::RunTextArea();
  // Columns 3 to 5 of rows 1 and 2 in white on black, nothing else.
  const auto& marked = Before(1);
  for (int c = 11; c <= 47; ++c)
    for (int r = 5; r <= 7; ++r) {
      // Block column 3 lies at screen column 11 + 3 - 1 = 13. The cells count from 0, hence the
      // minus 1 in both indexes.
      const bool inside = c >= 13 && c <= 15 && r <= 6;
      EXPECT_EQ(marked.cells[r - 1][c - 1].attr, inside ? WhiteOnBlack : BlackOnGrey) << c << "," << r;
    }
  // Pasted at column 1 of row 3; the copy became the block.
  const auto& pasted = Before(2);
  // The copy overwrites qrs in row 3; nothing is pushed to the right.
  EXPECT_EQ(ShotRow(pasted, 7, 11, 18), "cdetuvwx");
  EXPECT_EQ(ShotRow(pasted, 8, 11, 13), "klm");
  EXPECT_EQ(pasted.cells[7][10].attr, WhiteOnBlack);
  // Screen row 6, column 13 belonged to the first block and has lost its highlight to the pasted
  // one.
  EXPECT_EQ(pasted.cells[5][12].attr, BlackOnGrey);
  // Alt-Y blanked the pasted block; leaving removed the marks, the clipboard stays.
  EXPECT_EQ(AreaLine(1), "abcdefgh");
  EXPECT_EQ(AreaLine(3), "   tuvwx");
  EXPECT_EQ(AreaLine(4), "");
  // A left edge of 0 means that no block is marked.
  EXPECT_EQ(Memo().blockLeft, 0);
  EXPECT_EQ(Memo().MemoClipboard[0], "cde");
  EXPECT_EQ(Memo().MemoClipboard[1], "klm");
  EXPECT_EQ(Memo().MemoClipboard[2], "");
  EXPECT_EQ(Attr(13, 5), BlackOnGrey);
}

TEST_F(MemoTest, PasteWithoutACopyDoesNothingAndMoveLeavesBlanks) {
  Script s;
  // The first Alt-K comes with no block marked and an empty clipboard. Alt-V then moves cde from
  // row 1 to row 3, blanking the source and overwriting the target.
  s.Key(keys::AltK).Key(keys::Right).Key(keys::Right).Key(keys::AltB).Key(keys::Right).Key(keys::Right).Key(keys::AltE)
      .Key(keys::Down).Key(keys::Down).Key(keys::Home).Key(keys::AltV).Key(keys::Escape);
  Run(s);
  ui::RunTextArea();
  EXPECT_EQ(AreaLine(1), "ab   fgh");
  EXPECT_EQ(AreaLine(2), "ijklmnop");
  EXPECT_EQ(AreaLine(3), "cdetuvwx");
}

TEST_F(MemoTest, FrameAndHorizontalLine) {
  ui::ClearTextArea();
  Script s;
  s.Key(keys::AltB).Key(keys::Down).Key(keys::Down);
  // The block covers columns 1 to 4 of rows 1 to 3, and the frame is drawn on its own edge cells.
  // Two rows further down, key 31 fills row 5 over the full width of 37.
  Rights(s, 3).Key(keys::AltE).Key(keys::AltU).Key(keys::Down).Key(keys::Down).Key(31).Key(keys::Escape);
  Run(s);
  ui::RunTextArea();
  EXPECT_EQ(AreaLine(1), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(AreaLine(2), "\xB3  \xB3");
  EXPECT_EQ(AreaLine(3), "\xC0\xC4\xC4\xD9");
  EXPECT_EQ(AreaLine(5), std::string(37, '\xC4'));
}

TEST_F(MemoTest, BlockMenuGivesTheCommandOfItsHotLetter) {
  Script s;
  // The end is not marked here: the block reaches from its beginning in column 1 to the cursor in
  // column 2, which gives ab.
  s.Key(keys::CtrlK).Then().Text("B").Key(keys::Right).Key(keys::CtrlK).Then().Text("K").Key(keys::Escape);
  Run(s);
  ui::RunTextArea();
  // The menu was up, centred, with its 13 entries (three separators).
  const auto& menu = Before(1);
  bool found = false;
  // Searched row by row, so the test does not depend on where the menu stands.
  for (int r = 1; r <= 25; ++r)
    if (ShotRow(menu, r).find("Blockbeginn markieren") != std::string::npos) found = true;
  EXPECT_TRUE(found);
  EXPECT_EQ(Memo().MemoClipboard[0], "ab");
}

TEST_F(MemoTest, SavedBlockLoadsAgainUnderTheNameUsedLast) {
  Script s;
  s.Key(keys::AltS).Then().Key(keys::Enter)  // "Es ist kein Block markiert!"
      .Then()
      .Key(keys::AltB).Key(keys::Down).Key(keys::Right).Key(keys::AltE).Key(keys::AltS)
      .Then()
      .Key(keys::CtrlY).Text("TEIL.TXT").Key(keys::Enter)
      .Then()
      .Key(keys::Down).Key(keys::Down).Key(keys::Right).Key(keys::Right).Key(keys::AltL)
      .Then()
      .Key(keys::Enter)
      .Then()
      .Key(keys::Escape);
  Run(s);
  ui::RunTextArea();
  EXPECT_TRUE(Shown("Es ist kein Block markiert!"));
  EXPECT_TRUE(Shown("Block speichern unter..."));
  std::string contents;
  ASSERT_TRUE(platform::ReadWholeFile("TEIL.TXT", contents));
  // Columns 1 and 2 of rows 1 and 2, one line for each row. Loading puts both lines at the
  // cursor's column, so the second one is indented like the first.
  EXPECT_EQ(contents, "ab\r\nij\r\n");
  EXPECT_EQ(Memo().MemoBlockFileName, "TEIL.TXT");
  // "Block laden..." offered TEIL.TXT; the lines went to the cursor, row 4, column 4.
  EXPECT_NE(ShotRow(Before(5), 12).find("Block laden..."), std::string::npos);
  EXPECT_NE(ShotRow(Before(5), 14).find("TEIL.TXT"), std::string::npos);
  EXPECT_EQ(AreaLine(4), "   ab");
  EXPECT_EQ(AreaLine(5), "   ij");
}

TEST_F(MemoTest, MissingBlockFileIsReported) {
  Memo().MemoBlockFileName = "FEHLT.TXT";
  // The first Enter accepts the offered name, the second closes the message, and the text must be
  // unchanged after that.
  Run(Script().Key(keys::AltL).Then().Key(keys::Enter).Then().Key(keys::Enter).Then().Key(keys::Escape));
  ui::RunTextArea();
  EXPECT_TRUE(Shown("Block nicht gefunden"));
  EXPECT_EQ(AreaLine(1), "abcdefgh");
}

TEST_F(MemoTest, DateCentreAndHelp) {
  Run(Script().Key(keys::Down).Key(keys::Down).Key(keys::Down).Key(keys::AltD).Key(keys::Up).Key(keys::AltC)
          .Key(keys::F1).Then().Key(keys::Enter).Then().Key(keys::Escape));
  ui::RunTextArea();
  // The date is that of the day of the run, so only its form can be checked.
  EXPECT_TRUE(std::regex_match(AreaLine(4), std::regex("[0-3][0-9]\\.[01][0-9]\\.[0-9][0-9]")));
  // Eight letters in 37 columns leave 29 blanks, 14 of them on the left.
  EXPECT_EQ(AreaLine(3), std::string(14, ' ') + "qrstuvwx");
  const auto& help = Before(1);
  EXPECT_EQ(ShotRow(help, 4, 32, 48), "- Editorbefehle -");
  // The line spans columns 2 to 79. After the corner piece and 43 dashes the junction falls on
  // column 46, where the dividing line is checked further down.
  EXPECT_EQ(ShotRow(help, 5, 2, 79), "\xC3" + std::string(43, '\xC4') + "\xC2" + std::string(32, '\xC4') + "\xB4");
  EXPECT_EQ(ShotRow(help, 21, 4, 29), "ESC, F10: Editor verlassen");
  EXPECT_EQ(ShotRow(help, 20, 2, 2), "\xC3");
  EXPECT_EQ(ShotRow(help, 12, 46, 46), "\xB3");
  EXPECT_EQ(ShotRow(help, 22, 46, 46), "\xC1");
  EXPECT_EQ(help.cells[5][3].attr, 0x1F);   // the help colours
  // Closed again: the area is back.
  EXPECT_EQ(Row(5, 11, 18), "abcdefgh");
}

}  // namespace
}  // namespace addresses_test
