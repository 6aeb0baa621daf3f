/*
 * Runs the card module from scripted keys and checks both what it showed and what it left on disk.
 * The first two tests start without a database and cover the forced entry of a first card; the
 * others start from three seeded cards and cover the menus, help, and the cases where the module
 * must refuse or stop. StoredCards and StoredMarks open the database again, so they are used after
 * the module has closed its own session.
 */
#include <string>
#include <utility>
#include <vector>

#include "addresses/card_form.h"
#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "card_fixture.h"
#include "cardfile/card_database.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/window_toolkit.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "ui/pulldown_menu.h"

namespace addresses_test {
namespace {

using addresses::CardModule;

TEST_F(CardTest, EnteringAnEmptyDirectoryAsksForTheFirstCard) {
  // The second stage fills the form with one Enter per field: code, name, first name, two left
  // empty, street, town, phone, one left empty, and three remarks, twelve in all. A missing Enter
  // would shift the later texts into the wrong fields.
  Run(Script()
          .Key(keys::Enter)  // the "A C H T U N G !" box
          .Then()
          .Text("Meier").Key(keys::Enter)
          .Text("Meier").Key(keys::Enter).Text("Hans").Key(keys::Enter).Key(keys::Enter).Key(keys::Enter)
          .Text(C("Hauptstraße 1")).Key(keys::Enter).Text("10115 Berlin").Key(keys::Enter)
          .Text("030 123").Key(keys::Enter).Key(keys::Enter)
          .Key(keys::Enter).Key(keys::Enter).Key(keys::Enter));
  addresses::RunCardModule();

  EXPECT_TRUE(Shown("A C H T U N G !"));
  // Screen cells hold code page 437, where \x81 is ü and \x94 is ö, so the expected text is
  // written in those codes.
  EXPECT_TRUE(Shown("Sie m\x81ssen nun eine Adresse eingeben, um arbeiten zu k\x94nnen!"));
  EXPECT_TRUE(platform::FileExists("KELMO.DAT"));
  EXPECT_TRUE(platform::FileExists("KELMO.KDX"));
  EXPECT_TRUE(platform::FileExists("KELMO.TAG"));
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 1u);  // the placeholder under the empty code is gone
  EXPECT_EQ(cards[0].AccessCode.view(), "Meier");
  EXPECT_EQ(cards[0].Name.view(), Padded("Meier", 37));
  EXPECT_EQ(cards[0].FirstName.view(), Padded("Hans", 37));
  EXPECT_EQ(cards[0].Street.view(), Padded(C("Hauptstraße 1"), 37));
  EXPECT_EQ(cards[0].Town.view(), Padded("10115 Berlin", 37));
  EXPECT_EQ(cards[0].Phone.view(), Padded("030 123", 37));
  EXPECT_EQ(cards[0].Remarks3.view(), Padded("", 55));
  // The form is gone again, the screen below is back.
  EXPECT_EQ(Row(10, 20, 79), std::string(60, ' '));
}

TEST_F(CardTest, TheFirstCardCannotBeLeftWithoutACode) {
  // Each refused Escape brings up a message box, so the Enter that closes it is a stage of its own
  // before the next attempt.
  Run(Script()
          .Key(keys::Enter).Then()
          .Key(keys::Escape).Then()       // no code: refused
          .Key(keys::Enter).Then()
          .Text("   ").Key(keys::Escape).Then()  // blanks are no code either
          .Key(keys::Enter).Then()
          .Text("Abc").Key(keys::Enter).Key(keys::Escape));
  addresses::RunCardModule();
  EXPECT_TRUE(Shown("Ung\x81ltiger Zugriffscode"));
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 1u);
  // The exact match also shows that the three blanks typed in the refused attempt are not left in
  // front of the code.
  EXPECT_EQ(cards[0].AccessCode.view(), "Abc");
  // Left with Escape in the address block: its lines are stored as they stand.
  EXPECT_EQ(cards[0].Name.view(), Padded("", 37));
  EXPECT_EQ(cards[0].Town.view(), Padded("", 37));
}

}  // namespace
}  // namespace addresses_test

namespace addresses_test {
namespace {



class CardModuleFlowTest : public CardTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because Seed needs the page cache and the storage stop
    // handler it prepares.
    CardTest::SetUp();
    Seed({{"Adam", "Adam", "Aachen", ""}, {"Berta", "Berta", "Bonn", ""}, {"Carl", "Carl", "Celle", ""}});
  }
};

TEST_F(CardModuleFlowTest, MainMenuKeysAndASubmenuCommand) {
  // Stage 0 marks Adam, 1 edits his name, 2 steps to Berta, 3 opens the submenu, 4 copies Berta,
  // and the last two lead back out. Before(k) therefore shows the result of stage k - 1.
  Run(Script()
          .Text("+").Then()
          .Key(keys::F2).Key(keys::End).Text("!").Key(keys::Escape).Then()
          .Key(keys::CtrlPgDn).Then()
          .Text("K").Then().Text("D").Then().Key(keys::Enter).Then()
          .Key(keys::Escape));
  addresses::RunCardModule();

  const auto& menu = Before(0);
  EXPECT_NE(ShotRow(menu, 4, 2, 17).find("[Kelmo]"), std::string::npos);
  EXPECT_EQ(ShotRow(menu, 5, 4, 15), "\x10Karte    \x1A\x11");
  EXPECT_EQ(ShotRow(menu, 9, 5, 14), "Exit      ");
  EXPECT_EQ(ShotRow(menu, 1, 4, 39), "Karten:     3, davon markiert:     0");
  EXPECT_NE(ShotRow(menu, 25).find("F2:Editieren  F10:Liste  F4:Neu"), std::string::npos);
  // "+" marked the card: the counts and the form show it.
  const auto& marked = Before(1);
  EXPECT_EQ(ShotRow(marked, 1, 4, 39), "Karten:     3, davon markiert:     1");
  EXPECT_EQ(ShotRow(marked, 5, 21, 21), "*");
  // Ctrl-PgDn stepped to the next card.
  EXPECT_EQ(ShotRow(Before(3), 6, 41, 45), "Berta");
  // The submenu opened at column 20, row 4.
  EXPECT_NE(ShotRow(Before(4), 4, 20, 45).find("[Karte]"), std::string::npos);

  EXPECT_EQ(ui::MenuDepth(), 0);
  EXPECT_FALSE(CardModule().db.IsOpen());
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0].Name.view(), Padded("Adam!", 37));
  EXPECT_EQ(cards[0].Mark.view(), "*");
  // The copy sorts between Berta and Carl, so it is at index 2 of the four cards.
  EXPECT_EQ(cards[2].AccessCode.view(), "Berta(Kopie)");
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Adam"}));
}

TEST_F(CardModuleFlowTest, HookKeysDoNothingWhileASubmenuIsOpen) {
  // The second stage tries the three hook keys inside the submenu and then closes it, so Before(2)
  // is the main menu again. The checks below look for traces of each key: a new card, a mark, a
  // step to Berta.
  Run(Script().Text("S").Then().Key(keys::F4).Text("+").Key(keys::CtrlPgDn).Key(keys::Escape).Then().Key(keys::Escape));
  addresses::RunCardModule();
  EXPECT_FALSE(Shown("Sie m\x81ssen einen Zugriffscode angeben!"));
  EXPECT_EQ(ShotRow(Before(2), 6, 41, 44), "Adam");
  EXPECT_EQ(ShotRow(Before(2), 1, 4, 39), "Karten:     3, davon markiert:     0");
  EXPECT_EQ(StoredCards().size(), 3u);
  EXPECT_TRUE(StoredMarks().empty());
}

TEST_F(CardModuleFlowTest, F1HelpsOnTheOpenMenuAndItsItemAndKeepsTheRows) {
  std::vector<std::pair<int, int>> asked;
  CardModule().hooks.showHelp = [&asked](int context, int item) {
    asked.emplace_back(context, item);
    // A help window that leaves its traces on the top and bottom rows.
    platform::WriteAt(1, 1, 0x07, std::string(80, '#'));
    platform::WriteAt(1, 25, 0x07, std::string(80, '#'));
  };
  Run(Script()
          .Key(keys::F1).Then()
          .Text("S").Then().Key(keys::Down).Key(keys::F1).Then()
          .Key(keys::Escape).Then().Key(keys::Escape));
  addresses::RunCardModule();
  // The first F1 came from the main menu on its first item, the second from the submenu after one
  // Down, hence item 2.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{10, 1}, {12, 2}}));
  // These are the first stages released after each help call; a '#' still there would mean the
  // overwritten rows were not restored.
  for (std::size_t stage : {1u, 3u}) {
    EXPECT_EQ(ShotRow(Before(stage), 1, 4, 39), "Karten:     3, davon markiert:     0") << stage;
    EXPECT_EQ(ShotRow(Before(stage), 25).find('#'), std::string::npos) << stage;
  }
}

TEST_F(CardModuleFlowTest, ADatabaseHeldByAnotherTavrinIsNotEntered) {
  cardfile::CardDatabase other;
  // This second handle stays open during the run, so the module finds the database in use. It is
  // closed again before StoredCards opens the files.
  ASSERT_EQ(cardfile::OpenOrCreateCardDatabase(other), cardfile::CardDatabaseOpen::Opened);
  Run(Script().Key(keys::Enter));
  addresses::RunCardModule();
  EXPECT_TRUE(Shown(cardfile::CardDatabaseInUseText));
  EXPECT_FALSE(CardModule().formOpen);
  EXPECT_EQ(Row(10, 20, 79), std::string(60, ' '));
  EXPECT_FALSE(ui::MenuHook());
  cardfile::CloseCardDatabase(other);
  // The data file was not touched.
  EXPECT_EQ(StoredCards().size(), 3u);
}

TEST_F(CardModuleFlowTest, TooLittleMemoryOpensNothing) {
  // The budget belongs to the shared heap, so it is saved here and put back right after the run,
  // before the checks.
  const auto budget = platform::Heap().budget();
  platform::Heap().setBudget(platform::Heap().used() + 60000);
  Run(Script().Key(keys::Enter));
  addresses::RunCardModule();
  platform::Heap().setBudget(budget);
  EXPECT_TRUE(Shown("Zu wenig Speicher f\x81r Adressenmodul!"));
  EXPECT_FALSE(CardModule().formOpen);
}

TEST_F(CardModuleFlowTest, StorageFailureClosesTheDatabaseBeforeTheStop) {
  // The session is opened directly, without the menu loop, so that the test can raise the storage
  // error itself while the database is open.
  OpenModule();
  addresses::MarkCard(CardModule().current);
  Run(Script().Key(keys::Enter).Then().Key(keys::Enter));
  cardfile::StorageStatus() = cardfile::StatusReadFailed;
  bool stopped = false;
  try {
    // The handler from SetUp throws Stopped out of this call once the two message boxes have been
    // answered.
    cardfile::StorageError();
  } catch (...) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(Shown("Datenverwaltungs-Fehler. Programm wird angehalten!"));
  // Checked before TearDown, whose own CloseCardSession would otherwise hide a database left open
  // by the stop.
  EXPECT_FALSE(CardModule().db.IsOpen());
  EXPECT_EQ(Row(12), std::string(80, ' '));
  // Closed properly: the marks reached the disk.
  cardfile::ResetStorageErrors();
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Adam"}));
}

}  // namespace
}  // namespace addresses_test
