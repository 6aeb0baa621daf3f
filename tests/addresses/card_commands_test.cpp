/*
 * Runs the card commands against a small card file and checks the form on the screen, the current
 * card and what ends up stored. A test queues its keystrokes with Run, calls the command that
 * reads them, and looks at the messages and form rows. It then closes the module before reading
 * the stored cards and marks back. Stored cards come in key order, so an index such as cards[3]
 * depends on how the codes sort.
 */
#include <string>
#include <vector>

#include "addresses/card_form.h"
#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "card_fixture.h"
#include "cardfile/card_database.h"
#include "platform/window_toolkit.h"

namespace addresses_test {
namespace {

using addresses::CardModule;

// Copies the codes into strings of their own, because callers pass the temporary result of
// StoredCards().
std::vector<std::string> Codes(const std::vector<CardRecord>& cards) {
  std::vector<std::string> codes;
  for (const auto& c : cards) codes.emplace_back(c.AccessCode.view());
  return codes;
}

// Returns a copy, so a later command that changes the current record cannot alter it.
std::string CurrentCode() { return std::string(CardModule().current.AccessCode.view()); }

class CardCommandTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    // The cards are seeded before the module opens, and Adam, the first in key order, is then
    // current. The fields are code, name, town and a remark; a fifth one marks the card.
    Seed({{"Adam", "Adam", "Aachen", ""}, {"Berta", "Berta", "Bonn", "Stammkundin"}, {"Carl", "Carl", "Celle", ""}});
    OpenModule();
  }
};

TEST_F(CardCommandTest, TheFormShowsTheCurrentCard) {
  EXPECT_EQ(CurrentCode(), "Adam");
  EXPECT_EQ(Row(6, 23, 39), "Zugriffscode....:");
  EXPECT_EQ(Row(12, 23, 39), C("Straße/Postfach.:"));
  EXPECT_EQ(Row(6, 41, 77), Padded("Adam", 37));
  EXPECT_EQ(Row(13, 41, 77), Padded("Aachen", 37));
  EXPECT_EQ(Attr(41, 6), BlackOnGrey);
  EXPECT_EQ(Attr(23, 6), WhiteOnBlue);
  // Column 21 of row 5 carries the mark: blank here, '*' for a marked card.
  EXPECT_EQ(Row(5, 21, 21), " ");
  // The corners of the single-line frame in the code page, top left and bottom right.
  EXPECT_EQ(platform::CharAt(20, 4), 0xDA);
  EXPECT_EQ(platform::CharAt(79, 22), 0xD9);
  // The counts line: the card count and the marks, right-aligned in six columns.
  EXPECT_EQ(Row(1, 4, 39), "Karten:     3, davon markiert:     0");
}

// The card after the deleted one becomes current. Restoring uses up the kept card, so the second
// call has nothing left to bring back and Adam is stored once.
TEST_F(CardCommandTest, DeleteMovesOnAndRestoreBringsTheCardBackOnce) {
  addresses::DeleteCard();
  EXPECT_EQ(CurrentCode(), "Berta");
  EXPECT_EQ(Row(6, 41, 45), "Berta");
  // One Enter for the message of each of the two RestoreCard calls.
  Run(Script().Key(keys::Enter).Then().Key(keys::Enter));
  addresses::RestoreCard();
  EXPECT_TRUE(Shown("Karte wurde wieder in die Datei eingef\x81gt"));
  EXPECT_EQ(CurrentCode(), "Adam");
  addresses::RestoreCard();
  EXPECT_TRUE(Shown("Keine Karte zum Wiederherstellen vorhanden"));
  CloseModule();
  EXPECT_EQ(Codes(StoredCards()), (std::vector<std::string>{"Adam", "Berta", "Carl"}));
}

// Nothing follows Carl, so the choice wraps round to the first card.
TEST_F(CardCommandTest, DeletingTheLastCardInKeyOrderMakesTheFirstCurrent) {
  addresses::LastCard();
  ASSERT_EQ(CurrentCode(), "Carl");
  addresses::DeleteCard();
  EXPECT_EQ(CurrentCode(), "Adam");
  CloseModule();
  EXPECT_EQ(Codes(StoredCards()), (std::vector<std::string>{"Adam", "Berta"}));
}

TEST_F(CardCommandTest, RestoreFailsWhenTheCodeWasGivenAgain) {
  addresses::DeleteCard();
  // A new card under the deleted card's code, its body left with Escape.
  Run(Script().Text("Adam").Key(keys::Enter).Key(keys::Escape).Then().Key(keys::Enter));
  addresses::NewCard();
  ASSERT_EQ(CurrentCode(), "Adam");
  addresses::RestoreCard();
  EXPECT_TRUE(Shown("Karte kann nicht wiederhergestellt werden"));
  EXPECT_TRUE(Shown("(Schl\x81ssel schon vergeben)"));
  // A failed restore empties the buffer as well, so it cannot be repeated once the code is free.
  EXPECT_EQ(CardModule().UndeleteBuffer.AccessCode.length, 0);
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 3u);
  // The new card stands: its lines are as edited (empty, at full width), not the old ones.
  EXPECT_EQ(cards[0].Name.view(), Padded("", 37));
}

TEST_F(CardCommandTest, DeletingTheOnlyCardAsksForAFirstCard) {
  addresses::DeleteCard();
  addresses::DeleteCard();
  // The first two calls remove Adam and Berta and need no keys. Only the third, which removes
  // Carl, leaves the file empty and asks for a code.
  Run(Script().Text("Zora").Key(keys::Enter).Key(keys::Escape));
  addresses::DeleteCard();
  EXPECT_EQ(CurrentCode(), "Zora");
  CloseModule();
  EXPECT_EQ(Codes(StoredCards()), (std::vector<std::string>{"Zora"}));
}

TEST_F(CardCommandTest, NewCardWithAnExistingCodeEditsThatCard) {
  // "Neue " is typed at the start of the name and pushes the old text right, giving "Neue Berta".
  // The Enter between closes the message.
  Run(Script().Text("Berta").Key(keys::Enter).Then().Key(keys::Enter).Then().Text("Neue ").Key(keys::Escape));
  addresses::NewCard();
  EXPECT_TRUE(Shown("Zugriffscode bereits vorhanden, Karte kann editiert werden!"));
  // While its address is edited, the form shows the whole found card, not the cleared one.
  EXPECT_EQ(ShotRow(Before(2), 13, 41, 44), "Bonn");
  EXPECT_EQ(ShotRow(Before(2), 21, 23, 33), "Stammkundin");
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[1].Name.view(), Padded("Neue Berta", 37));
}

// An empty code brings the message and then the question again; Escape there gives up, and the
// form still shows Adam.
TEST_F(CardCommandTest, NewCardNeedsACodeAndEscapeKeepsTheCard) {
  Run(Script().Key(keys::Enter).Then().Key(keys::Enter).Then().Key(keys::Escape));
  addresses::NewCard();
  EXPECT_TRUE(Shown("Sie m\x81ssen einen Zugriffscode angeben!"));
  EXPECT_EQ(CurrentCode(), "Adam");
  EXPECT_EQ(Row(6, 41, 44), "Adam");
}

// Down keeps the column, so Home is needed before "Dresden", which would otherwise start behind
// the width of "Dorn". The "!" lands behind "Dresden" only if Up from the phone lines really
// returns to the town row. The last five Downs cross the two phone lines and end in the third
// remark, where Enter finishes the card.
TEST_F(CardCommandTest, NewCardIsStoredAtFullWidthAndBecomesCurrent) {
  // Up in the first block stays there; up from the phone lines goes back to the address
  // block's last row; down from a block's last row goes on.
  Run(Script()
          .Text("Dora").Key(keys::Enter)
          .Key(keys::Up).Text("Dorn").Key(keys::Down).Key(keys::Down).Key(keys::Down).Key(keys::Down).Key(keys::Down)
          .Key(keys::Home).Text("Dresden").Key(keys::Down)
          .Key(keys::Up).Key(keys::End).Text("!").Key(keys::Down)
          .Key(keys::Down).Key(keys::Down)
          .Key(keys::Down).Key(keys::Down).Text("VIP").Key(keys::Enter));
  addresses::NewCard();
  EXPECT_EQ(CurrentCode(), "Dora");
  EXPECT_EQ(Row(19 + 2, 23, 25), "VIP");
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[3].AccessCode.view(), "Dora");
  EXPECT_EQ(cards[3].Name.view(), Padded("Dorn", 37));
  EXPECT_EQ(cards[3].Town.view(), Padded("Dresden!", 37));
  // A line never typed in is stored as blanks at full width, 37 for address and phone lines and 55
  // for remarks.
  EXPECT_EQ(cards[3].TelexFax.view(), Padded("", 37));
  EXPECT_EQ(cards[3].Remarks3.view(), Padded("VIP", 55));
}

// Escape ends the editing but does not discard it: " Maria", typed behind the name, is stored.
TEST_F(CardCommandTest, EditWithEscapeStillStoresTheLines) {
  Run(Script().Key(keys::End).Text(" Maria").Key(keys::Escape));
  addresses::EditCard();
  CloseModule();
  EXPECT_EQ(StoredCards()[0].Name.view(), Padded("Adam Maria", 37));
}

TEST_F(CardCommandTest, DuplicateProposesThirtyCharactersAndKopieAndIsNeverMarked) {
  // The marked card is added while the module is closed; the three cards from SetUp stay in the
  // file.
  CloseModule();
  // 37 characters fill the code field. The proposal keeps 30 of them, as "(Kopie)" takes the other
  // 7.
  const std::string longCode(37, 'L');
  Seed({{longCode, "Lang", "Lingen", "", true}});
  OpenModule();
  // The long code sorts after Carl, so it is three steps from the first card.
  addresses::FirstCard();
  addresses::NextCard();
  addresses::NextCard();
  addresses::NextCard();
  ASSERT_EQ(CurrentCode(), longCode);
  EXPECT_EQ(Row(5, 21, 21), "*");
  Run(Script().Key(keys::Enter));
  addresses::DuplicateCard();
  const std::string copy = std::string(30, 'L') + "(Kopie)";
  EXPECT_EQ(CurrentCode(), copy);
  EXPECT_EQ(Row(6, 41, 77), copy);
  EXPECT_EQ(Row(5, 21, 21), " ");
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 5u);
  // The copy comes before its original because '(' sorts before 'L' at the 31st character.
  EXPECT_EQ(cards[3].AccessCode.view(), copy);
  EXPECT_EQ(cards[3].Mark.view(), " ");
  EXPECT_EQ(cards[3].Town.view(), Padded("Lingen", 37));
  // The mark is missing both in the copied record and in the marks file, which lists the original
  // alone.
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{longCode}));
}

TEST_F(CardCommandTest, DuplicateUnderAnExistingCodeFails) {
  // Ctrl-Y clears the proposed code, so that "Carl" stands alone and not in front of it.
  Run(Script().Key(keys::CtrlY).Text("Carl").Key(keys::Enter).Then().Key(keys::Enter));
  addresses::DuplicateCard();
  EXPECT_TRUE(Shown("Karte konnte nicht dupliziert werden!"));
  EXPECT_EQ(CurrentCode(), "Adam");
  CloseModule();
  EXPECT_EQ(StoredCards().size(), 3u);
}

// The taken code Carl is refused with a message and the question comes again, this time answered
// with Anton. The mark has to follow in three places: the count, the '*' in the record and the
// code in the marks file.
TEST_F(CardCommandTest, ChangingTheCodeOfAMarkedCardKeepsItMarked) {
  addresses::MarkCard(CardModule().current);
  Run(Script().Key(keys::CtrlY).Text("Carl").Key(keys::Enter).Then().Key(keys::Enter).Then()
          .Key(keys::CtrlY).Text("Anton").Key(keys::Enter));
  addresses::ChangeAccessCode();
  EXPECT_TRUE(Shown("Zugriffscode bereits vorhanden"));
  EXPECT_EQ(CurrentCode(), "Anton");
  EXPECT_EQ(CardModule().markedCount, 1);
  EXPECT_EQ(Row(5, 21, 21), "*");
  CloseModule();
  const auto cards = StoredCards();
  EXPECT_EQ(Codes(cards), (std::vector<std::string>{"Anton", "Berta", "Carl"}));
  EXPECT_EQ(cards[0].Mark.view(), "*");
  EXPECT_EQ(cards[0].Town.view(), Padded("Aachen", 37));
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Anton"}));
}

TEST_F(CardCommandTest, EscapeInTheCodeDialogKeepsTheOldCode) {
  Run(Script().Key(keys::CtrlY).Text("Xaver").Key(keys::Escape));
  addresses::ChangeAccessCode();
  EXPECT_EQ(CurrentCode(), "Adam");
  CloseModule();
  EXPECT_EQ(Codes(StoredCards()), (std::vector<std::string>{"Adam", "Berta", "Carl"}));
}

// The beep count runs on through the test, so 1 and then 2 also show that the successful steps in
// between were silent.
TEST_F(CardCommandTest, SteppingPastTheEndsBeepsAndKeepsTheCard) {
  addresses::PreviousCard();
  EXPECT_EQ(term().beeps(), 1);
  EXPECT_EQ(CurrentCode(), "Adam");
  addresses::NextCard();
  EXPECT_EQ(CurrentCode(), "Berta");
  addresses::LastCard();
  addresses::NextCard();
  EXPECT_EQ(term().beeps(), 2);
  EXPECT_EQ(CurrentCode(), "Carl");
  // This leads to Berta only if the failed step left the position on Carl and not behind it.
  addresses::PreviousCard();
  EXPECT_EQ(CurrentCode(), "Berta");
  EXPECT_EQ(Row(6, 41, 45), "Berta");
}

// The codes are entered in the reverse of the expected order, so the order comes from the keys:
// "Mei" is a prefix of "Meier", and capital 'M' sorts before small 'm'. Each one must count as
// new, or the message about an existing code would come up.
TEST_F(CardCommandTest, CodesDifferingInCaseAreTwoCardsInCodePageOrder) {
  for (const char* code : {"meier", "Meier", "Mei"}) {
    Run(Script().Text(code).Key(keys::Enter).Key(keys::Escape));
    addresses::NewCard();
  }
  CloseModule();
  EXPECT_EQ(Codes(StoredCards()), (std::vector<std::string>{"Adam", "Berta", "Carl", "Mei", "Meier", "meier"}));
}

}  // namespace
}  // namespace addresses_test
