/*
 * Checks how the top of a letter is put together from letterhead, address and date, and how the
 * letterhead is read from its file. The letterhead lines and their count live in the shared state
 * behind Letters(), set either directly by the test or by LoadLetterhead. ComposeLetterTop then
 * writes them and the card's address into text.lines at fixed line positions.
 */
#include "addresses/letter_top.h"

#include "addresses/card_module_state.h"
#include "addresses/letter_commands.h"
#include "addresses/letter_state.h"
#include "letter_fixture.h"
#include "ui/file_box.h"

namespace letters_test {
namespace {

using addresses::ComposeLetterTop;
using addresses::Letters;
using addresses::LoadLetterhead;

// Address lines start in column 10, the date in column 60.
const std::string Indent(9, ' ');
const std::string DateLine = std::string(59, ' ') + "24.12.99";

class LetterTopTest : public LetterFixture {
 protected:
  // Entries behind the given lines keep their old text; LetterheadLineCount alone decides how many
  // are valid.
  void Letterhead(const Lines& lines) {
    addresses::LetterState& s = Letters();
    for (std::size_t i = 0; i < lines.size(); ++i) s.Letterhead[i] = lines[i];
    s.LetterheadLineCount = static_cast<std::uint8_t>(lines.size());
  }
};

TEST_F(LetterTopTest, FullAddressLineByLine) {
  Letterhead({"Anna Beispiel", "Lindenweg 12"});
  // The filler shows which lines are left alone: 3 to 10, 18 and everything from 20 on keep it,
  // while 15 and 17 are blanked around the town.
  text.lines.assign(25, "alt");
  addresses::CardModule().current =
      Card("Meier", "Eva", "Meier & Co.", "Einkauf", "Hauptstra\xE1" "e 5", "79098 Freiburg");
  ComposeLetterTop();
  const Lines expected = {
      "Anna Beispiel", "Lindenweg 12", "alt", "alt", "alt", "alt", "alt", "alt", "alt", "alt",
      Indent + "Meier & Co.", Indent + "Einkauf", Indent + "Eva Meier", Indent + "Hauptstra\xE1" "e 5", "",
      Indent + "79098 Freiburg", "",
      "alt", DateLine, "alt", "alt", "alt", "alt", "alt", "alt"};
  EXPECT_EQ(text.lines, expected);
}

TEST_F(LetterTopTest, BlankFieldsGiveNoLineAndTownStaysTwoBelowStreet) {
  Letterhead({});
  ComposeLetterTop(Card("Meier", "", "", "", "Hauptstra\xE1" "e 5", "79098 Freiburg"));
  Lines expected(20);
  expected[10] = Indent + "Hauptstra\xE1" "e 5";
  expected[12] = Indent + "79098 Freiburg";
  expected[18] = DateLine;
  expected[19] = Indent + "Betreff";
  EXPECT_EQ(text.lines, expected);
}

TEST_F(LetterTopTest, LetterheadFileLoadsAtMostNineLines) {
  std::string file;
  for (int i = 1; i <= 12; ++i) file += "Kopf " + std::to_string(i) + "\xFF\r\n";
  WriteFile("FIRMA.KPF", file);
  Letters().LetterheadFileName = "FIRMA.KPF";
  // With false the file already named in LetterheadFileName is read; with true chooseFile is asked
  // first.
  LoadLetterhead(false);
  EXPECT_EQ(Letters().LetterheadLineCount, 9);
  EXPECT_EQ(Letters().Letterhead[0], "Kopf 1\xFF");
  EXPECT_EQ(Letters().Letterhead[8], "Kopf 9\xFF");
}

TEST_F(LetterTopTest, ShortFileBlanksTheLinesItDoesNotFill) {
  Letterhead({"a", "b", "c", "d", "e", "f", "g"});
  // The last line has no line end and still counts as the second one.
  WriteFile("KURZ.KPF", "eins\r\nzwei");
  Letters().LetterheadFileName = "KURZ.KPF";
  LoadLetterhead(false);
  EXPECT_EQ(Letters().LetterheadLineCount, 2);
  EXPECT_EQ(Letters().Letterhead[1], "zwei");
  EXPECT_EQ(Trimmed(Letters().Letterhead[2]), "");
}

TEST_F(LetterTopTest, MissingFileOrEscapeKeepsTheLetterhead) {
  Letterhead({"bisher"});
  Letters().LetterheadFileName = "FEHLT.KPF";
  LoadLetterhead(false);
  EXPECT_EQ(Letters().LetterheadLineCount, 1);
  EXPECT_EQ(Letters().Letterhead[0], "bisher");

  // The chooser returns this marker when the user leaves it with Escape; it must not be stored as
  // a file name.
  addresses::TheLetterText().chooseFile = [](std::string_view) { return ui::EscMarker(); };
  LoadLetterhead(true);
  EXPECT_EQ(Letters().LetterheadFileName, "FEHLT.KPF");
  EXPECT_EQ(Letters().Letterhead[0], "bisher");
}

TEST_F(LetterTopTest, ChosenFileBecomesTheConfiguredLetterhead) {
  WriteFile("NEU.KPF", "Neuer Kopf\r\n");
  std::string mask;
  addresses::TheLetterText().chooseFile = [&](std::string_view m) {
    mask = m;
    return std::string("NEU.KPF");
  };
  addresses::LoadLetterheadCommand();
  EXPECT_EQ(mask, "*.KPF");
  EXPECT_EQ(addresses::LetterheadForConfiguration(), "NEU.KPF");
  EXPECT_EQ(Letters().LetterheadLineCount, 1);

  // The next start loads it from the configuration; an empty name leaves the empty start.
  addresses::ResetLetters();
  addresses::StartLetters("NEU.KPF");
  EXPECT_EQ(Letters().Letterhead[0], "Neuer Kopf");
  // The loaded head has to give way to six empty lines, although no file is read.
  addresses::StartLetters("");
  EXPECT_EQ(Letters().LetterheadLineCount, 6);
  EXPECT_EQ(Letters().Letterhead[0], "");
}

}  // namespace
}  // namespace letters_test
