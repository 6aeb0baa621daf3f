/*
 * Runs the two serial letter printouts, one fed from a data file and one from the marked cards,
 * and compares the printed lines with expected ones. A test puts a template into text.lines,
 * prepares the data and calls the print function; the fixture then holds the letters in printed,
 * and what the user was told or asked in messages, infos and questions. The series fills the
 * template in place, so several tests also check that the placeholders are back at the end. The
 * recorded lists carry over between calls within a test, so loops clear the ones they compare.
 */
#include "addresses/letter_series.h"

#include "addresses/letter_state.h"
#include "cardfile/btree_index.h"
#include "cardfile/card_file.h"
#include "letter_fixture.h"
#include "platform/files.h"

namespace letters_test {
namespace {

using addresses::Letters;
using addresses::PrintCardLetters;
using addresses::PrintDataFileLetters;

// Seven values do not divide evenly by three placeholders, so the third letter runs out of data
// after its first value.
const std::string SevenLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n";

class DataFileSeriesTest : public LetterFixture {
 protected:
  // The name is set but no file is written; a test that wants data has to create ADRESSEN.DAT
  // itself.
  void SetUp() override {
    LetterFixture::SetUp();
    Letters().DataFileName = "ADRESSEN.DAT";
  }
};

TEST_F(DataFileSeriesTest, ThreePlaceholdersOnOneLineWithSevenDataLines) {
  WriteFile("ADRESSEN.DAT", SevenLines);
  text.lines = {"Brief", "&& && &&", "Gru\xE1"};
  PrintDataFileLetters();
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0][1], "1 2 3");
  EXPECT_EQ(printed[1][1], "4 5 6");
  // This line had already begun with 7 when the data ended, so its two remaining placeholders get
  // the error text instead of staying as &&.
  EXPECT_EQ(printed[2][1], "7 Fehler! Fehler!");
  // The template is back, under its name and as unchanged as before.
  EXPECT_EQ(text.lines, (Lines{"Brief", "&& && &&", "Gru\xE1"}));
  EXPECT_FALSE(text.modified);
  EXPECT_EQ(text.files.count("MAIL.$$$"), 1u);
  EXPECT_EQ(Letters().DataFileName, "ADRESSEN.DAT");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataFileSeriesTest, ThreePlaceholdersOnThreeLinesWithSevenDataLines) {
  WriteFile("ADRESSEN.DAT", SevenLines);
  text.lines = {"&&", "&&", "&&"};
  // Set beforehand, because filling and reloading the template must not leave the flag cleared.
  text.modified = true;
  PrintDataFileLetters();
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[1], (Lines{"4", "5", "6"}));
  // No line is started once the data is used up.
  EXPECT_EQ(printed[2], (Lines{"7", "&&", "&&"}));
  EXPECT_EQ(text.lines, (Lines{"&&", "&&", "&&"}));
  // A letter changed before the series still counts as changed.
  EXPECT_TRUE(text.modified);
}

TEST_F(DataFileSeriesTest, FilledLettersAreDrawnOverTheMenusAndTheScreenComesBack) {
  WriteFile("ADRESSEN.DAT", SevenLines);
  text.lines = {"&&"};
  // The editor draws the filled letter where the menus stand.
  std::vector<std::uint8_t> drawnOver;
  addresses::TheLetterText().redrawText = [&] {
    // Read before the letter is written, since its text and the 40 blanks cover column 30 as well.
    // That also makes the first value the telling one: it alone can still show a letter of the
    // menu title written at column 27.
    drawnOver.push_back(platform::Screen().charAt(30, 5));
    platform::Screen().writeText(1, 5, Trimmed(text.Get(1)) + std::string(40, ' '), 0x70);
  };
  platform::Screen().clear(0x1E);
  platform::Screen().writeText(27, 5, "º Serienbriefe drucken º", 0x1F);
  const std::string menuRow = platform::Screen().rowText(5);
  PrintDataFileLetters();
  ASSERT_EQ(printed.size(), 7u);
  // Each letter went onto a screen of its own, and the menu is there again afterwards.
  EXPECT_EQ(drawnOver.front(), ' ');
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  EXPECT_EQ(platform::Screen().rowText(5), menuRow);
  EXPECT_EQ(platform::Screen().attrAt(30, 5), 0x1F);
}

TEST_F(DataFileSeriesTest, CancelledPrintoutEndsTheSeriesAndReloadsTheTemplate) {
  WriteFile("ADRESSEN.DAT", SevenLines);
  text.lines = {"&&"};
  // The first printout reports failure, so one letter of a possible seven is recorded and the
  // series ends there.
  printResult = false;
  PrintDataFileLetters();
  EXPECT_EQ(printed.size(), 1u);
  EXPECT_EQ(text.lines, Lines{"&&"});
}

TEST_F(DataFileSeriesTest, RefusedSeriesSayWhy) {
  struct Case {
    const char* name;
    std::string dataFile;
    Lines letter;
    std::string message;
  } cases[] = {
      {"no data file", "FEHLT.DAT", {"&&"}, "Keine Datendatei definiert!"},
      {"no name given", "", {"&&"}, "Keine Datendatei definiert!"},
      {"no placeholder", "ADRESSEN.DAT", {"Brief ohne Platzhalter"}, "Der Brief enth\x84lt keinen Platzhalter &&!"},
  };
  WriteFile("ADRESSEN.DAT", SevenLines);
  for (const Case& c : cases) {
    // The whole list is compared below, so the message of the case before has to go first.
    messages.clear();
    Letters().DataFileName = c.dataFile;
    text.lines = c.letter;
    PrintDataFileLetters();
    EXPECT_TRUE(printed.empty()) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(text.lines, c.letter) << c.name;
    // The letter was kept as the letter file all the same.
    EXPECT_EQ(text.files["MAIL.$$$"], c.letter) << c.name;
  }
}

TEST_F(DataFileSeriesTest, UnwritableLetterFilePrintsNothing) {
  WriteFile("ADRESSEN.DAT", SevenLines);
  text.lines = {"&&"};
  // The template is reloaded from the saved letter file, so without that file the series must not
  // begin.
  text.saveFails = true;
  PrintDataFileLetters();
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(text.lines, Lines{"&&"});
}

TEST_F(DataFileSeriesTest, DataFileNameIsTypedInItsInputLine) {
  // The keys are queued first and read once DefineDataFile runs. The old name stands in the field
  // until Ctrl-Y removes it.
  Letters().DataFileName = "ALT.DAT";
  Key(25);  // Ctrl-Y empties the field
  Type("KUNDEN.DAT");
  Key(13);
  addresses::DefineDataFile();
  EXPECT_EQ(Letters().DataFileName, "KUNDEN.DAT");
  // Escape drops the typed X, so the name accepted with Enter in the first round stays.
  Type("X");
  Key(27);
  addresses::DefineDataFile();
  EXPECT_EQ(Letters().DataFileName, "KUNDEN.DAT");
}

class CardSeriesTest : public LetterFixture {
 protected:
  // The card database as the card module leaves it: cards, the marked ones in KELMO.TAG.
  void MakeDatabase(const std::vector<std::pair<cardfile::CardRecord, bool>>& cards) {
    cardfile::CardDatabase db;
    // Created is required, so this helper works once per test and only while no card database
    // exists.
    ASSERT_EQ(cardfile::OpenOrCreateCardDatabase(db), cardfile::CardDatabaseOpen::Created);
    for (auto [card, marked] : cards) {
      card.Mark.assign(marked ? "*" : " ");
      std::string key(card.AccessCode.view());
      ASSERT_TRUE(cardfile::CardFileAdd(db.cards, card, key));
      if (marked) {
        // Taken from the card again, so the entry in marks does not depend on what CardFileAdd
        // left in key.
        key = std::string(card.AccessCode.view());
        // LastDataRef stands for the card just added, so this has to follow its CardFileAdd
        // directly.
        ASSERT_TRUE(cardfile::AddKey(db.marks, cardfile::LastDataRef(), key));
      }
    }
    // Closed here because the printout opens the database itself, as MergeDatabase.
    cardfile::CloseCardDatabase(db);
  }
};

// Schulz is added first but printed second, which shows that the order comes from the index and
// not from the data file. Kraus is unmarked and missing from both the letters and the number in
// the question.
TEST_F(CardSeriesTest, OneLetterForEachMarkedCardInAccessCodeOrder) {
  MakeDatabase({{Card("Schulz", "Jonas", "", "", "Am Markt 1", "10115 Berlin"), true},
                {Card("Meier", "Eva", "Meier & Co.", "", "Hauptstra\xE1" "e 5", "79098 Freiburg"), true},
                {Card("Kraus", "Ida"), false}});
  text.lines = {".FIRMA", ".VORNAME .NAME", ".STRASSE", "", ".ORT"};
  platform::Screen().clear(0x1E);
  PrintCardLetters();
  EXPECT_EQ(questions, std::vector<std::string>{"Wollen Sie 2 Serienbriefe drucken?"});
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], (Lines{"Meier & Co.", "Eva Meier", "Hauptstra\xE1" "e 5", "", "79098 Freiburg"}));
  // The blank company leaves an empty line; the lines below it do not move up.
  EXPECT_EQ(printed[1], (Lines{"", "Jonas Schulz", "Am Markt 1", "", "10115 Berlin"}));
  EXPECT_EQ(text.lines, (Lines{".FIRMA", ".VORNAME .NAME", ".STRASSE", "", ".ORT"}));
  EXPECT_EQ(infos.front(), "Serienbriefdruck mit markierten Adressen aus Kelmo");
  EXPECT_FALSE(Letters().MergeDatabase.IsOpen());
  // The window over the screen is gone, and with it what the series drew.
  EXPECT_EQ(platform::OpenWindowCount(), 0);
  EXPECT_EQ(platform::Screen().attrAt(40, 12), 0x1E);
}

TEST_F(CardSeriesTest, AnswersOtherThanNoPrint) {
  MakeDatabase({{Card("Meier", "Eva"), true}});
  text.lines = {".NAME"};
  // Answer 2 refuses the printout, while 1 and 3 both print the single letter. The database has to
  // be closed on either path.
  for (const int a : {1, 2, 3}) {
    answer = a;
    printed.clear();
    PrintCardLetters();
    EXPECT_EQ(printed.size(), a == 2 ? 0u : 1u) << a;
    EXPECT_FALSE(Letters().MergeDatabase.IsOpen()) << a;
  }
}

TEST_F(CardSeriesTest, NoMarksOrNoDatabaseIsReported) {
  // This half must run first, while there is no database; MakeDatabase below would also fail if
  // the call had created one.
  PrintCardLetters();
  EXPECT_EQ(messages, std::vector<std::string>{"Datenbank KELMO konnte nicht ge\x94" "ffnet werden!"});
  // Nothing is created by the serial letters.
  EXPECT_FALSE(platform::FileExists("KELMO.DAT"));

  MakeDatabase({{Card("Meier", "Eva"), false}});
  messages.clear();
  PrintCardLetters();
  EXPECT_EQ(messages, std::vector<std::string>{"Es sind keine Adressen markiert!"});
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(printed.empty());
  EXPECT_FALSE(Letters().MergeDatabase.IsOpen());
}

}  // namespace
}  // namespace letters_test
