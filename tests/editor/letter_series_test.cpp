// The letter commands on the editor's real text: line store, paragraph formatting, the
// letter file, the configuration and the print engine.

#include <gtest/gtest.h>

#include <filesystem>

#include "addresses/card_module_state.h"
#include "addresses/letter_commands.h"
#include "addresses/letter_placeholders.h"
#include "addresses/letter_series.h"
#include "addresses/letter_state.h"
#include "addresses/letter_text.h"
#include "addresses/letter_top.h"
#include "cardfile/btree_index.h"
#include "cardfile/card_database.h"
#include "cardfile/page_cache.h"
#include "platform/heap.h"
#include "commands_fixture.h"
#include "editor/editing_commands.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"

namespace editor {
// Declared by hand for SetUp, which calls it after InstallEditorCommands and before it puts in the
// test's own letter callbacks.
void InstallLetterHooks();
}

namespace editor_test {
namespace {

using addresses::Letters;
using editor::Editor;
using editor::Store;

// Nine blanks put the text that follows into column 10, the left margin of the sample letters.
const std::string Indent(9, ' ');

// The path starts at the source directory, so it holds from whatever directory the test runs in.
// The tests copy a sample into the current directory first because the code under test opens it by
// its bare name.
std::string Samples(const std::string& name) { return std::string(TAVRIN_SOURCE_DIR) + "/data/samples/" + name; }

// Runs the letter commands on the real line store but catches what would reach the user or the
// printer: messages are collected, questions are answered at once, and a printed letter becomes a
// list of lines in printed.
class LetterEditorTest : public CommandsTest {
 protected:
  // The order matters: state is reset first, then the editor and letter hooks are installed, and
  // the test's callbacks go in last so that neither step can replace them.
  void SetUp() override {
    CommandsTest::SetUp();
    addresses::ResetLetterText();
    addresses::ResetLetters();
    addresses::ResetCardModule();
    cardfile::InitPageCache();
    cardfile::ResetCardDatabaseNames();
    editor::InstallEditorCommands();
    editor::InstallLetterHooks();
    Letters().showMessage = [this](std::string_view m) { messages.emplace_back(m); };
    // Answers 1 to a question without waiting for a key, so a letter run goes through unattended.
    Letters().askYesNoBack = [](std::string_view) { return 1; };
    // The lines are copied at the moment of the call, because the same text store is filled anew
    // for the next letter and holds the template again after the run. Returning true reports the
    // print as done.
    Letters().printText = [this] {
      std::vector<std::string> letter;
      for (int n = 1; n <= Store().LineCount; ++n) letter.push_back(printing::PrintableTextLine(editor::GetLine(n)));
      printed.push_back(letter);
      return true;
    };
  }
  void TearDown() override {
    addresses::ResetLetterText();
    addresses::ResetLetters();
    cardfile::ResetPageCache();
    // The cache is charged to the heap once per run; later tests count the heap from zero.
    if (cardfile::ThePageCache().memoryCharged) {
      platform::Heap().give(cardfile::PageCacheMemory);
      // Cleared together with the give above, so that a later TearDown cannot give the same memory
      // back twice.
      cardfile::ThePageCache().memoryCharged = false;
    }
    CommandsTest::TearDown();
  }

  // Takes the lines in stored form, without the padding of GetLine but with the paragraph mark
  // \xFF where there is one, so that comparisons also cover the marks.
  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= Store().LineCount; ++n) lines.push_back(editor::StoredLine(n));
    return lines;
  }

  std::vector<std::vector<std::string>> printed;
};

TEST_F(LetterEditorTest, ExclamationMarkReflowsTheParagraphWithTheEditorsFormatting) {
  SetText({Indent + "Wir liefern an .STRASSE! in Ihre", Indent + "sch\x94ne Stadt.\xFF", "", Indent + ".ORT"});
  Editor().CursorLine = 4;
  addresses::FillCardPlaceholders(
      [] {
        cardfile::CardRecord card{};
        card.Street.assign("Am Markt 1");
        card.Town.assign("10115 Berlin");
        return card;
      }());
  EXPECT_EQ(Text(), (std::vector<std::string>{Indent + "Wir liefern an Am Markt 1 in Ihre sch\x94ne Stadt.\xFF", "",
                                              Indent + "10115 Berlin"}));
  EXPECT_EQ(Editor().CursorLine, 4);
  EXPECT_FALSE(editor::BlockMarked());
}

TEST_F(LetterEditorTest, SampleDataFileLettersLeaveTheTemplateAsItWas) {
  std::filesystem::copy_file(Samples("RUNDBRF.TXT"), "RUNDBRF.TXT");
  std::filesystem::copy_file(Samples("ADRESSEN.DAT"), "ADRESSEN.DAT");
  Editor().CurrentFileName = "RUNDBRF.TXT";
  editor::LoadText(false);
  // Read back after loading, so the later comparison uses the name in the form LoadText gave it.
  const std::string name = Editor().CurrentFileName;
  const std::vector<std::string> letter = Text();
  const std::string pickList = File("TAVRIN.PCK");
  // A cursor line away from the start and a set changed flag, so that the checks at the end can
  // tell restored values from fresh ones.
  Editor().CursorLine = 24;
  Store().TextModified = true;
  Letters().DataFileName = "ADRESSEN.DAT";

  addresses::PrintDataFileLetters();

  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[1][10], Indent + "Dr. Jonas Kr\x81ger");
  EXPECT_EQ(printed[1][11], Indent + "Schillerweg 17");
  EXPECT_EQ(printed[1][13], Indent + "79102 Freiburg");
  EXPECT_EQ(printed[1][21], Indent + "Lieber Herr Dr. Kr\x81ger,");
  EXPECT_EQ(printed[2][21], Indent + "Liebe Familie \x99zt\x81rk,");
  EXPECT_TRUE(messages.empty());
  // The template, its name, the cursor and the changed flag are the user's again; the
  // letter file holds the template and the pick list does not know it.
  EXPECT_EQ(Text(), letter);
  EXPECT_EQ(Editor().CurrentFileName, name);
  EXPECT_EQ(Editor().CursorLine, 24);
  EXPECT_TRUE(Store().TextModified);
  EXPECT_EQ(File("MAIL.$$$"), File("RUNDBRF.TXT"));
  EXPECT_EQ(File("TAVRIN.PCK"), pickList);
}

TEST_F(LetterEditorTest, SampleSerialLetterPrintedIntoTheDriversFile) {
  std::filesystem::copy_file(Samples("SERIE.TXT"), "SERIE.TXT");
  {
    // The database lives in its own block and is closed before PrintCardLetters needs the files.
    // Created also proves that no database was there before, so the card added here is the sole
    // one.
    cardfile::CardDatabase db;
    ASSERT_EQ(cardfile::OpenOrCreateCardDatabase(db), cardfile::CardDatabaseOpen::Created);
    cardfile::CardRecord card{};
    card.Mark.assign("*");
    card.AccessCode.assign("MEIER");
    card.Name.assign("Meier");
    card.FirstName.assign("Eva");
    // The literal is split because a hex escape takes in following hex digits, and the e would
    // become part of \xE1.
    card.Street.assign("Hauptstra\xE1" "e 5");
    card.Town.assign("79098 Freiburg");
    std::string key = "MEIER";
    ASSERT_TRUE(cardfile::CardFileAdd(db.cards, card, key));
    // Set anew so that the second call does not depend on what the first left in key.
    key = "MEIER";
    // LastDataRef refers to the record just added, so this entry in the marks index has to follow
    // the add directly.
    ASSERT_TRUE(cardfile::AddKey(db.marks, cardfile::LastDataRef(), key));
    cardfile::CloseCardDatabase(db);
  }
  Editor().CurrentFileName = "SERIE.TXT";
  editor::LoadText(false);
  // A driver whose output is the file DATEI.TXT, and the real print engine.
  printing::ResetDriverModule();
  printing::ResetOutputModule();
  // Name and output kind must be set before OpenPrinterOutput, which works from them.
  printing::Driver().DriverName.assign("DATEI");
  printing::Driver().Output = 3;
  printing::OpenPrinterOutput();
  // Takes out the recorder from SetUp, so the letters go on to the print engine.
  Letters().printText = nullptr;

  addresses::PrintCardLetters();
  // Closed before the file is read, so that no output is still waiting to be written.
  printing::ClosePrinterOutput();

  const std::string out = File("DATEI.TXT");
  EXPECT_NE(out.find("Guten Tag Eva Meier,"), std::string::npos) << out;
  EXPECT_NE(out.find("Familie Meier, sehr herzlich"), std::string::npos) << out;
  // Neither a placeholder, a reflow request nor a paragraph mark may reach the printer. The check
  // for ! works because the sample has no ordinary exclamation mark.
  EXPECT_EQ(out.find(".NAME"), std::string::npos) << out;
  EXPECT_EQ(out.find('!'), std::string::npos) << out;
  EXPECT_EQ(out.find('\xFF'), std::string::npos) << out;
  EXPECT_EQ(File("MAIL.$$$"), File("SERIE.TXT"));
}

// Checks both directions: the configured name decides which letterhead is loaded, and the name
// held by the letter module is the one written back to the configuration.
TEST_F(LetterEditorTest, LetterheadNameGoesThroughTheConfiguration) {
  std::filesystem::copy_file(Samples("BRIEFKPF.KPF"), "BRIEFKPF.KPF");
  editor::Config().LetterheadFile = "BRIEFKPF.KPF";
  // Cleared first, so that the nine lines counted below come from this load.
  editor::Hooks().clearLetterhead();
  editor::Hooks().loadLetterhead();
  EXPECT_EQ(Letters().LetterheadLineCount, 9);

  Letters().LetterheadFileName = "ANDERER.KPF";
  editor::WriteConfiguration();
  EXPECT_EQ(editor::ParseConfiguration(File("TAVRIN.CFG")).LetterheadFile, "ANDERER.KPF");
}

TEST_F(LetterEditorTest, LetterTopFromTheSampleLetterhead) {
  std::filesystem::copy_file(Samples("BRIEFKPF.KPF"), "BRIEFKPF.KPF");
  addresses::StartLetters("BRIEFKPF.KPF");
  cardfile::CardRecord& card = addresses::CardModule().current;
  card.Name.assign("Meier");
  card.FirstName.assign("Eva");
  card.Street.assign("Hauptstra\xE1" "e 5");
  card.Town.assign("79098 Freiburg");
  // Called through the hook, the way the menu reaches it, which also proves that SetUp connected
  // it.
  editor::MainMenu().hooks.composeLetterTop();
  const std::vector<std::string> text = Text();
  ASSERT_EQ(text.size(), 20u);
  // 9 blanks, 13 letters and 29 blanks put the second part into column 52. The literal is split
  // because b is a hex digit.
  EXPECT_EQ(text[0], Indent + "Anna Beispiel" + std::string(29, ' ') + "\x9A" "bersetzungen\xFF");
  EXPECT_EQ(text[10], Indent + "Eva Meier");
  EXPECT_EQ(text[12], "");
  EXPECT_EQ(text[13], Indent + "79098 Freiburg");
  // 59 blanks put the date into column 60.
  EXPECT_EQ(text[18], std::string(59, ' ') + editor::DateText());
  EXPECT_EQ(text[19], Indent + "Betreff");
}

}  // namespace
}  // namespace editor_test
