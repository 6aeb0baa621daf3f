/*
 * Prints through the engine and compares the pieces that reach the printer, which the fixture
 * records in `pieces`, or the bytes that end up in an output file. A test first chooses a driver,
 * then sets codes, margin or paper size on it, then prints; the order matters because NamedDriver
 * resets the whole driver. The page tests add a text source, from which PrintText and PrintBlock
 * fetch their lines. Keys queued before printing answer prompts or interrupt the job.
 */
#include "printing/print_engine.h"

#include <string>
#include <vector>

#include "printing_fixture.h"

namespace printing_test {
namespace {

using printing::Driver;
using printing::PrintLine;

class PrintLineTest : public PrintingFixture {
 protected:
  void SetUp() override {
    PrintingFixture::SetUp();
    // Has to come before SetCodes, since it resets the driver and would wipe the codes. The name
    // matters too: a driver without one sends no codes.
    NamedDriver(1);
    SetCodes(8, {27, 69});
    SetCodes(9, {27, 70});
  }
};

TEST_F(PrintLineTest, BoldExampleGoesOutInItsPieces) {
  Driver().LeftMargin = 2;
  PrintLine("Text .BFfett.EF normal");
  // The margin and the line end are pieces of their own, and a command closes a piece with its
  // codes at the end. "\x1b" and "E" are separate literals because E and F are hex digits and
  // would be read as part of the escape.
  EXPECT_EQ(pieces, (std::vector<std::string>{"  ",
                                              "Text \x1b"
                                              "E",
                                              "fett\x1b"
                                              "F",
                                              " normal", "\r\n"}));
  // The port received exactly these bytes.
  printing::EndPrintJob();
  EXPECT_EQ(ReadFile(directory_ / "TAVRIN_LST1"),
            "  Text \x1b"
            "Efett\x1b"
            "F normal\r\n");
}

struct LineCase {
  const char* name;
  // A std::string, because several cases contain NUL bytes and give their length explicitly.
  std::string line;
  std::vector<std::string> expected;
};

TEST_F(PrintLineTest, LineCases) {
  // Codes 16 and 17 surround a control character. The last byte of 17 is 0 and must still be sent,
  // so the length comes from CodeCount and not from a terminator.
  SetCodes(16, {27, 73, 1});
  SetCodes(17, {27, 73, 0});
  const std::vector<LineCase> cases = {
      {"form feed drops the rest", "\fHallo .BF", {"\f"}},
      {"NUL before a form feed", std::string("\0\fx", 3), {"\f"}},
      {"empty line is one blank", "", {" ", "\r\n"}},
      {"NULs are removed", std::string("a\0b", 3), {"ab", "\r\n"}},
      {"tab between codes 16 and 17",
       "a\tb",
       {"a\x1bI\x01\t\x1bI" + std::string(1, '\0'), "b", "\r\n"}},
      {"lower case is text", ".bf.ef", {".bf.ef", "\r\n"}},
      {"back to back commands",
       "x.BF.EFy",
       {"x\x1b"
        "E",
        "\x1b"
        "F",
        "y", "\r\n"}},
      {"command split by NUL still matches",
       std::string(".B\0F!", 5),
       {"\x1b"
        "E",
        "!", "\r\n"}},
  };
  for (const LineCase& c : cases) {
    // The observer only appends, so without this each case would also see the pieces of the one
    // before.
    pieces.clear();
    PrintLine(c.line);
    EXPECT_EQ(pieces, c.expected) << c.name;
  }
}

// Even with no codes to send, the tab ends its piece, hence "a\t" and "b" instead of one piece.
TEST_F(PrintLineTest, ControlCharactersGoBareWithoutCodes) {
  PrintLine("a\tb");
  EXPECT_EQ(pieces, (std::vector<std::string>{"a\t", "b", "\r\n"}));
}

TEST_F(PrintLineTest, CommandsMatchOnTranslatedTextInEntryOrder) {
  // A free entry becomes a command once it has three characters; entry order decides.
  Driver().Entry(18).Command.assign("XYZ");
  SetCodes(18, {1, 2});
  Driver().Entry(19).Command.assign("XYZ");
  SetCodes(19, {9});
  // Translating "Q" to "Z" makes the typed "XYQ" the command; "." -> "," disables ".BF".
  Driver().CharTable[static_cast<unsigned char>('Q')] = 'Z';
  Driver().CharTable[static_cast<unsigned char>('.')] = ',';
  // Both entries match the translated "XYZ". Entry 18 comes first, so 1 and 2 are sent and the 9
  // of entry 19 is not.
  PrintLine("aXYQb.BF");
  EXPECT_EQ(pieces, (std::vector<std::string>{"a\x01\x02", "b,BF", "\r\n"}));
}

TEST_F(PrintLineTest, FreeEntryNeverMatchesAndCountsAreClamped) {
  SetCodes(18, {7});
  Driver().Entry(8).CodeCount = 200;  // from a foreign file
  PrintLine(". x");
  EXPECT_EQ(pieces, (std::vector<std::string>{". x", "\r\n"}));
  // A count of 200 is cut to nine codes.
  EXPECT_EQ(printing::ControlCodeString(8).size(), 9u);
}

TEST_F(PrintLineTest, LongLinesKeepEveryCharacterAndFindCommandsAtTheSeam) {
  // The command takes characters 255 to 257, so it straddles the 255 mark. Only the joined text is
  // compared, which leaves open where a long line is cut into pieces.
  const std::string line = std::string(254, 'a') + ".BF" + std::string(300, 'b');
  PrintLine(line);
  std::string all = Joined();
  EXPECT_EQ(all, std::string(254, 'a') +
                     "\x1b"
                     "E" +
                     std::string(300, 'b') + "\r\n");
}

// The command is still taken out of the text and still ends a piece; just its codes are missing.
TEST_F(PrintLineTest, UnnamedDriverSendsNoCodes) {
  Driver().DriverName.assign("");
  PrintLine("a.BFb\t");
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b\t", "\r\n"}));
}

TEST_F(PrintingFixture, TxtFileLosesCodesAscFileKeepsThem) {
  struct Case {
    std::uint8_t output;
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      {3, "TEST.TXT", "  Text fett normal\r\n  \tx\r\n"},
      {4, "TEST.ASC",
       "  Text \x1b"
       "Efett\x1b"
       "F normal\r\n  \x1bI\x01\t\x1bI" +
           std::string(1, '\0') + "x\r\n"},
  };
  for (const Case& c : cases) {
    // Output 3 writes TEST.TXT and output 4 TEST.ASC, both named after the driver. Codes and
    // margin are set anew in each round because this call resets them.
    NamedDriver(c.output);
    SetCodes(8, {27, 69});
    SetCodes(9, {27, 70});
    SetCodes(16, {27, 73, 1});
    SetCodes(17, {27, 73, 0});
    Driver().LeftMargin = 2;
    PrintLine("Text .BFfett.EF normal");
    PrintLine("\tx");
    // Read without EndPrintJob: a line is expected in the file as soon as PrintLine returns.
    EXPECT_EQ(ReadFile(directory_ / c.file), c.expected) << c.file;
  }
}

// A text source of n lines "Zeile i" plus the paragraph marks the editor keeps.
class PageLayoutTest : public PrintingFixture {
 protected:
  // The callbacks capture `this` and look at text_ and block_ when called, so a test may still set
  // block_ after this call.
  void Text(std::vector<std::string> lines) {
    text_ = std::move(lines);
    printing::PrintSource source;
    source.LastLine = [this] { return static_cast<int>(text_.size()); };
    source.GetLine = [this](int n) {
      std::string line = text_[static_cast<std::size_t>(n - 1)];
      // Every line is delivered 140 characters wide, so the printing itself has to strip the
      // blanks.
      line.resize(140, ' ');
      return line;
    };
    source.CheckBlock = [this] { return block_.firstLine > 0; };
    source.Block = [this] { return block_; };
    printing::InstallPrintSource(source);
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("Zeile " + std::to_string(i));
    return lines;
  }
  // The printed lines as runs: "T66 B6 ..." (T text, B blank).
  std::string Runs() const {
    // Run-length codes the printed lines: two text lines and a blank one give "T2 B1". A line
    // counts as blank only if it is exactly one space, the form in which empty lines are printed.
    std::string all = Joined(), runs;
    char kind = 0;
    int count = 0;
    for (std::size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      const char k = all.substr(start, end - start) == " " ? 'B' : 'T';
      if (k != kind && count > 0) runs += std::string(1, kind) + std::to_string(count) + " ";
      if (k != kind) count = 0;
      kind = k;
      ++count;
    }
    // The loop writes a run when the next kind begins, so the last one is still pending here.
    if (count > 0) runs += std::string(1, kind) + std::to_string(count);
    return runs;
  }

  std::vector<std::string> text_;
  printing::BlockBounds block_{};
};

// With paper 72 and perforation 6 a page holds 66 text lines. Of 70 lines, 66 fill the first page,
// 6 blanks cross the perforation and 4 lines start the second page.
TEST_F(PageLayoutTest, PagesAreFilledToPaperLength) {
  struct Case {
    int lines, paper, perforation;
    const char* runs;
  };
  const Case cases[] = {
      {70, 72, 6, "T66 B6 T4 B68"},  // 62 fill lines and the last perforation
      {66, 72, 6, "T66 B6"},
      {0, 72, 6, "B72"},        // the one empty line of an empty text, 65 fill, 6
      {70, 72, 80, "T70 B80"},  // perforation not below the paper length: no pages
  };
  for (const Case& c : cases) {
    NamedDriver(1);
    Driver().PaperLength = static_cast<std::uint8_t>(c.paper);
    Driver().Perforation = static_cast<std::uint8_t>(c.perforation);
    Text(c.lines == 0 ? std::vector<std::string>{""} : Numbered(c.lines));
    pieces.clear();
    EXPECT_TRUE(printing::PrintText(false));
    EXPECT_EQ(Runs(), c.runs) << c.lines << " lines, perforation " << c.perforation;
  }
}

TEST_F(PageLayoutTest, ParagraphMarkAndTrailingBlanksAreNotPrinted) {
  NamedDriver(1);
  Text({"Ende.\xFF", "x  \xFF  "});
  printing::PrintText(false);
  EXPECT_EQ(pieces[0], "Ende.");
  // Index 1 is the line end of the first line. The blanks on both sides of the mark are dropped.
  EXPECT_EQ(pieces[2], "x");
}

TEST_F(PageLayoutTest, EscapeEndsTextButCompletesThePage) {
  NamedDriver(1);
  Text(Numbered(100));
  // Queued before printing starts, so it is noticed after the first line; 71 blanks then complete
  // the 72-line page.
  terminal_->pushKey(platform::keys::Escape);
  EXPECT_FALSE(printing::PrintText(false));
  EXPECT_EQ(Runs(), "T1 B71");
  EXPECT_TRUE(SeenAtWait("Ausdruck vom Benutzer abgebrochen!"));
}

TEST_F(PageLayoutTest, RefusedPromptPrintsNothing) {
  NamedDriver(1);
  Text(Numbered(3));
  terminal_->pushKey('N');
  EXPECT_FALSE(printing::PrintText(true));
  EXPECT_TRUE(pieces.empty());
}

TEST_F(PageLayoutTest, BlockPrintsItsColumns) {
  NamedDriver(1);
  Text({"ab", "", "1234567890123", "    56789012 ", "rest"});
  block_ = {3, 4, 5, 10};
  terminal_->pushKey(platform::keys::Enter);  // "Ja"
  printing::PrintBlock();
  EXPECT_TRUE(SeenAtWait("Block mit 2 Zeilen drucken?"));
  EXPECT_EQ(Joined(), "567890\r\n567890\r\n");
}

TEST_F(PageLayoutTest, BlockNeedsAMarkedBlock) {
  NamedDriver(1);
  Text({"a"});
  printing::PrintBlock();
  EXPECT_TRUE(pieces.empty());
}

TEST_F(PrintingFixture, ScreenRegionGoesThroughTheLineHook) {
  platform::Screen().writeText(22, 6, "Karte  \x10", 7);
  platform::Screen().writeText(22, 7, "    ", 7);
  std::vector<std::string> rows;
  printing::Engine().LineOutputHook = [&](std::string_view row) { rows.emplace_back(row); };
  // Columns 22 to 77 of rows 6 and 7. Trailing blanks are cut, so the blank row arrives as an
  // empty string, while the control character \x10 is kept.
  printing::PrintScreenRegion(22, 6, 77, 7);
  EXPECT_EQ(rows, (std::vector<std::string>{"Karte  \x10", ""}));

  // After an abort every row is skipped.
  rows.clear();
  printing::PrintAborted() = true;
  printing::PrintScreenRegion(22, 6, 77, 7);
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace printing_test
