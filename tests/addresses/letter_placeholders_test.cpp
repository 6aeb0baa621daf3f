/*
 * Tests the two ways a letter is filled in: named placeholders such as .NAME from a card, and &&
 * from one data line after another. Each test sets text.lines, calls the filler and compares the
 * text, since the filling is done in place. A "!" right behind a placeholder asks for a re-flow of
 * the paragraph, which the fixture notes in formattedAt. In both ways a value that looks like a
 * placeholder must stay as it is.
 */
#include "addresses/letter_placeholders.h"

#include "letter_fixture.h"

namespace letters_test {
namespace {

using addresses::FillCardPlaceholders;
using addresses::FillDataFilePlaceholders;
using addresses::LineReader;

class CardPlaceholderTest : public LetterFixture {};

struct CardCase {
  const char* name;
  std::string line;
  std::string expected;
};

TEST_F(CardPlaceholderTest, FillsEachPlaceholderFromTheCard) {
  // The literal is split because the e would otherwise be read as a further digit of the hex
  // escape.
  const cardfile::CardRecord card =
      Card("Meier", "Eva", "Meier & Co.", "Abteilung Einkauf", "Hauptstra\xE1" "e 5", "79098 Freiburg");
  // A placeholder needs no word end behind it: .NAMEN is .NAME and an N, which gives MeierN.
  const CardCase cases[] = {
      {"name comma first name", "Sehr geehrte .NAME, .VORNAME", "Sehr geehrte Meier, Eva"},
      {"all six", ".FIRMA/.ZUSATZ/.VORNAME .NAME/.STRASSE/.ORT",
       "Meier & Co./Abteilung Einkauf/Eva Meier/Hauptstra\xE1" "e 5/79098 Freiburg"},
      {"twice on a line", ".NAME und .NAME", "Meier und Meier"},
      {"glued to text", "Herr(.NAME)", "Herr(Meier)"},
      {"upper case only", ".name .Name .NAMEN", ".name .Name MeierN"},
      {"no placeholder", "Mit freundlichen Gr\x81\xE1" "en", "Mit freundlichen Gr\x81\xE1" "en"},
  };
  for (const CardCase& c : cases) {
    text.lines = {c.line};
    FillCardPlaceholders(card);
    EXPECT_EQ(text.lines, Lines{c.expected}) << c.name;
  }
}

TEST_F(CardPlaceholderTest, BlankFieldLeavesNothingWherePlaceholderStood) {
  text.lines = {"         .FIRMA", "An .VORNAME .NAME", "[.ZUSATZ]"};
  FillCardPlaceholders(Card("Meier", "", "", ""));
  EXPECT_EQ(text.lines, (Lines{"", "An  Meier", "[]"}));
}

TEST_F(CardPlaceholderTest, ExclamationMarkIsRemovedAndTheParagraphReflowed) {
  text.lines = {"Zeile eins", "wohnt in .STRASSE! und", "Ende .ORT"};
  text.cursor = 3;
  FillCardPlaceholders(Card("Meier", "Eva", "", "", "Hauptstra\xE1" "e 5", "79098 Freiburg"));
  EXPECT_EQ(text.lines, (Lines{"Zeile eins", "wohnt in Hauptstra\xE1" "e 5 und", "Ende 79098 Freiburg"}));
  // Re-flowed at the line of the "!", once; the cursor is back where it was.
  EXPECT_EQ(text.formattedAt, std::vector<int>{2});
  EXPECT_EQ(text.cursor, 3);
}

TEST_F(CardPlaceholderTest, FilledInValuesAreNotFilledAgain) {
  // A field that holds a placeholder would otherwise be replaced by itself for ever.
  text.lines = {".NAME! .VORNAME", "und .ORT"};
  FillCardPlaceholders(Card(".NAME!", ".VORNAME.ORT", "", "", "", "&&.ORT"));
  EXPECT_EQ(text.lines, (Lines{".NAME! .VORNAME.ORT", "und &&.ORT"}));
  EXPECT_EQ(text.formattedAt, std::vector<int>{1});
}

TEST_F(CardPlaceholderTest, LineIsCutAt140AndParagraphMarkOfFieldDropped) {
  // 130 characters leave room for 10 of the name, "Schmidt-Le"; the rest of it and " tail" fall
  // off.
  const std::string head(130, 'x');
  text.lines = {head + ".NAME tail"};
  FillCardPlaceholders(Card("Schmidt-Leutheusser\xFF", "Eva"));
  EXPECT_EQ(text.lines, Lines{head + "Schmidt-Le"});
}

TEST_F(CardPlaceholderTest, EndsEvenWhenNoByteIsFreeToKeepValuesApart) {
  std::string everyByte;
  for (int c = 1; c < 255; ++c) {
    if (c != ' ' && c != '.') everyByte.push_back(static_cast<char>(c));
  }
  text.lines = {everyByte.substr(0, 120), everyByte.substr(120), ".NAME! und .ORT"};
  FillCardPlaceholders(Card(".NAME!", "", "", "", "", ".ORT"));
  // Each field holds its own placeholder, so the line filled once reads as before; the point is
  // that the call returns.
  EXPECT_EQ(text.lines[2], ".NAME! und .ORT");
}

class DataPlaceholderTest : public LetterFixture {
 protected:
  LineReader Data(std::string bytes) { return LineReader(std::move(bytes)); }
};

TEST_F(DataPlaceholderTest, EachPlaceholderTakesTheNextDataLine) {
  text.lines = {"An &&", "", "&& in &&!."};
  // CR LF, LF and CR alone each end a data line. The empty letter line takes none, so three
  // placeholders leave "Rest" unread.
  LineReader data = Data("Eva Meier\r\nHauptstra\xE1" "e 5\nFreiburg\rRest\r\n");
  FillDataFilePlaceholders(data);
  EXPECT_EQ(text.lines, (Lines{"An Eva Meier", "", "Hauptstra\xE1" "e 5 in Freiburg."}));
  EXPECT_EQ(text.formattedAt, std::vector<int>{3});
  EXPECT_EQ(data.ReadLine(), "Rest");
  EXPECT_TRUE(data.AtEnd());
}

TEST_F(DataPlaceholderTest, UsedUpDataGivesFehlerOnTheLineItStartedAndLeavesLaterLines) {
  text.lines = {"&& && &&", "&&"};
  // The byte 1A ends the data, so "danach" is not used. The first line is still finished, with
  // Fehler! for each missing value, but the second is not started.
  LineReader data = Data("eins\r\n\x1A" "danach");
  FillDataFilePlaceholders(data);
  EXPECT_EQ(text.lines, (Lines{"eins Fehler! Fehler!", "&&"}));
}

TEST_F(DataPlaceholderTest, DataLineHoldingPlaceholderIsPrintedAsItStands) {
  text.lines = {"Firma &&, &&"};
  LineReader data = Data("M\x81ller && S\x94hne\xFF\r\nBerlin\r\n");
  FillDataFilePlaceholders(data);
  // Had the && inside the value been filled, Berlin would stand there and nothing would be left
  // for the last placeholder. The FF at the end of the data line is dropped.
  EXPECT_EQ(text.lines, Lines{"Firma M\x81ller && S\x94hne, Berlin"});
  EXPECT_TRUE(data.AtEnd());
}

}  // namespace
}  // namespace letters_test
