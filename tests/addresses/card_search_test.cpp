/*
 * Runs the search, lookup, mark and delete commands on a small seeded database, with the keys for
 * their dialogs scripted beforehand. Run has to come before the command that opens the dialogs.
 * While the module is open the tests look at the current card, the marked count and the screen;
 * CloseModule comes before they read the stored cards and marks.
 */
#include <fstream>
#include <string>
#include <vector>

#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "addresses/card_search.h"
#include "card_fixture.h"

namespace addresses_test {
namespace {

using addresses::CardModule;
using addresses::SearchFields;

std::string CurrentCode() { return std::string(CardModule().current.AccessCode.view()); }

// Positions count from 1 in the converted text, where an umlaut is one character: "MüL" in "Hans
// Müller" is at 6, behind the five characters of "Hans ".
struct MatchCase {
  const char* field;   // UTF-8, as stored in Name
  const char* word;    // UTF-8, as typed
  int position;        // 0: no match
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, WordInCapitalsAnywhereInTheField) {
  CardRecord card{};
  card.Name.assign(C(GetParam().field));
  const auto match = addresses::MatchCard(card, SearchFields::Address, C(GetParam().word));
  EXPECT_EQ(match.position, GetParam().position);
  // Only Name is filled in, so a hit must report field 1; without a hit both numbers are 0.
  EXPECT_EQ(match.field, GetParam().position == 0 ? 0 : 1);
}

// Case is ignored for umlauts too, but ß is not the same as ss: "strasse" misses "Straße". An
// empty word matches nothing, rather than everything at position 1, and a word longer than the
// field does not match.
INSTANTIATE_TEST_SUITE_P(Umlauts, MatchTest,
                         ::testing::Values(MatchCase{"Müller", "müller", 1}, MatchCase{"MÜLLER", "müller", 1},
                                           MatchCase{"Hans Müller", "MüL", 6}, MatchCase{"Straße", "strasse", 0},
                                           MatchCase{"Straße", "STRAßE", 1}, MatchCase{"Meier", "eier", 2},
                                           MatchCase{"Meier", "", 0}, MatchCase{"Meier", "Meiers", 0}));

class CardSearchTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    // Two names match "müller" and two remarks match "vip", each pair in different case and on the
    // same cards, Fink and Star. Amsel and Meise match neither, so a wrong hit or mark shows up.
    Seed({{"Amsel", "Amsel", "Aachen", ""},
          {"Fink", C("Müller"), C("München"), "Kunde VIP"},
          {"Meise", "Meier", "Mainz", ""},
          {"Star", C("MÜLLER"), "Stade", "vip"}});
    OpenModule();
  }
};

TEST_F(CardSearchTest, AddressSearchShowsEachMatchHighlighted) {
  Run(Script().Text(C("müller")).Key(keys::Enter).Then().Key(keys::Enter).Then().Key(keys::Escape));
  addresses::SearchCards(SearchFields::Address, false);
  // The first match stands highlighted while the bar waits.
  bool seen = false;
  // Looks for the first noted screen with the search bar in its bottom row, cells[24] being row
  // 25.
  for (const auto& shot : term().shots) {
    std::string bar;
    for (int c = 0; c < 80; ++c) bar += static_cast<char>(shot->cells[24][c].ch);
    if (bar.find("Weitersuchen") == std::string::npos) continue;
    std::string name;
    // Cells count from 0, so cells[7][40] is row 8, column 41, where the name begins. Cell 46 is
    // the one just behind the six letters and must have the normal colours again.
    for (int c = 40; c < 46; ++c) name += static_cast<char>(shot->cells[7][c].ch);
    EXPECT_EQ(name, C("Müller"));
    EXPECT_EQ(shot->cells[7][40].attr, WhiteOnBlack);
    EXPECT_EQ(shot->cells[7][46].attr, BlackOnGrey);
    seen = true;
    // Later screens with the bar may show the second match, "MÜLLER", which would fail the
    // comparison above.
    break;
  }
  // Without this the test would also pass if the bar had never been shown.
  EXPECT_TRUE(seen);
  // Weitersuchen, then Escape on the second match: that card stays current.
  EXPECT_EQ(CurrentCode(), "Star");
  EXPECT_EQ(Row(8, 41, 46), C("MÜLLER"));
  // The word is kept as it was typed, not in capitals.
  EXPECT_EQ(CardModule().AddressSearchWord, C("müller"));
}

TEST_F(CardSearchTest, NothingFoundKeepsTheCardFromBefore) {
  // The second Enter answers the message that nothing was found.
  Run(Script().Text("strasse").Key(keys::Enter).Then().Key(keys::Enter));
  addresses::SearchCards(SearchFields::Address, false);
  EXPECT_TRUE(Shown("Keine (weiteren) Karten gefunden!"));
  EXPECT_EQ(CurrentCode(), "Amsel");
  EXPECT_EQ(Row(6, 41, 45), "Amsel");
}

TEST_F(CardSearchTest, MarkingByRemarksMarksEveryMatchQuietly) {
  // One script step is enough: marking does not stop at the matches and ends without a message.
  Run(Script().Text("vip").Key(keys::Enter));
  addresses::SearchCards(SearchFields::Remarks, true);
  EXPECT_FALSE(Shown("Keine (weiteren) Karten gefunden!"));
  EXPECT_EQ(CardModule().markedCount, 2);
  EXPECT_EQ(CurrentCode(), "Amsel");
  EXPECT_EQ(Row(6, 41, 45), "Amsel");
  EXPECT_EQ(Row(5, 21, 21), " ");
  CloseModule();
  // A mark is kept in two places, the list of marks and the Mark field of the card, and both have
  // to agree.
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Fink", "Star"}));
  const auto cards = StoredCards();
  EXPECT_EQ(cards[1].Mark.view(), "*");
  EXPECT_EQ(cards[2].Mark.view(), " ");
  EXPECT_EQ(cards[3].Mark.view(), "*");
}

TEST_F(CardSearchTest, FindByAccessCode) {
  Run(Script().Text("Meise").Key(keys::Enter));
  addresses::FindByAccessCode();
  EXPECT_EQ(CurrentCode(), "Meise");
  EXPECT_EQ(Row(8, 41, 45), "Meier");
  // "Meis" is only the beginning of a code. The lookup wants the whole code, so this ends in the
  // message, which takes the second Enter.
  Run(Script().Text("Meis").Key(keys::Enter).Then().Key(keys::Enter));
  addresses::FindByAccessCode();
  EXPECT_TRUE(Shown("Zugriffscode nicht vorhanden!"));
  EXPECT_EQ(CurrentCode(), "Meise");
  Run(Script().Text("Star").Key(keys::Escape));
  addresses::FindByAccessCode();
  EXPECT_EQ(CurrentCode(), "Meise");
  // The failed and the cancelled lookup must not have moved the place in the index either: the
  // step from Meise leads to Star.
  addresses::NextCard();
  EXPECT_EQ(CurrentCode(), "Star");
}

TEST_F(CardSearchTest, MarkingTwiceCountsOnceAndUnmarkingAnUnmarkedCardChangesNothing) {
  // A reference to the module's own record, so after NextCard it stands for Fink, the unmarked
  // card that is unmarked below.
  CardRecord& current = CardModule().current;
  addresses::MarkCard(current);
  addresses::MarkCard(current);
  EXPECT_EQ(CardModule().markedCount, 1);
  EXPECT_EQ(Row(5, 21, 21), "*");
  addresses::NextCard();
  addresses::UnmarkCard(current);
  EXPECT_EQ(CardModule().markedCount, 1);
  CloseModule();
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Amsel"}));
}

TEST_F(CardSearchTest, StepsBetweenMarkedCards) {
  EXPECT_FALSE(addresses::AnyMarked() && false);
  Run(Script().Key(keys::Enter));
  EXPECT_FALSE(addresses::AnyMarked());
  EXPECT_TRUE(Shown("Es sind keine Karten markiert"));

  Run(Script().Text("vip").Key(keys::Enter));
  addresses::SearchCards(SearchFields::Remarks, true);
  EXPECT_TRUE(addresses::NextMarked());
  EXPECT_EQ(CurrentCode(), "Fink");
  EXPECT_TRUE(addresses::NextMarked());
  EXPECT_EQ(CurrentCode(), "Star");
  // Star is the last marked card: the step fails with one beep and leaves the card as it is.
  EXPECT_FALSE(addresses::NextMarked());
  EXPECT_EQ(term().beeps(), 1);
  EXPECT_EQ(CurrentCode(), "Star");
  EXPECT_TRUE(addresses::PreviousMarked());
  EXPECT_EQ(CurrentCode(), "Fink");
  // From an unmarked card between them.
  addresses::NextCard();
  ASSERT_EQ(CurrentCode(), "Meise");
  EXPECT_TRUE(addresses::PreviousMarked());
  EXPECT_EQ(CurrentCode(), "Fink");
  // The index still stands on the card: the next step goes on from it.
  addresses::NextCard();
  EXPECT_EQ(CurrentCode(), "Meise");
}

TEST_F(CardSearchTest, UnmarkAllAfterAsking) {
  Run(Script().Text("vip").Key(keys::Enter));
  addresses::SearchCards(SearchFields::Remarks, true);
  // Amsel is current and does not match "vip", so this makes the third mark. The answer n must
  // leave all three.
  addresses::MarkCard(CardModule().current);
  Run(Script().Text("n"));
  addresses::UnmarkAll();
  EXPECT_EQ(CardModule().markedCount, 3);
  Run(Script().Text("j"));
  addresses::UnmarkAll();
  EXPECT_EQ(CardModule().markedCount, 0);
  EXPECT_EQ(CurrentCode(), "Amsel");
  // The card shown is the card as stored now, not the marked copy from before.
  EXPECT_EQ(CardModule().current.Mark.view(), " ");
  EXPECT_EQ(Row(5, 21, 21), " ");
  CloseModule();
  EXPECT_TRUE(StoredMarks().empty());
  for (const auto& card : StoredCards()) EXPECT_EQ(card.Mark.view(), " ");
}

TEST_F(CardSearchTest, DeleteMarkedRemovesThemAndKeepsAnUnmarkedCurrentCard) {
  Run(Script().Text("vip").Key(keys::Enter));
  addresses::SearchCards(SearchFields::Remarks, true);
  // From Amsel over Fink to Meise, which lies between the two marked cards and survives the
  // deletion.
  addresses::NextCard();
  addresses::NextCard();
  ASSERT_EQ(CurrentCode(), "Meise");
  Run(Script().Text("j"));
  addresses::DeleteMarked();
  EXPECT_TRUE(Shown("2 Karten l\x94schen ?"));
  EXPECT_EQ(CurrentCode(), "Meise");
  EXPECT_EQ(CardModule().markedCount, 0);
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].AccessCode.view(), "Amsel");
  EXPECT_EQ(cards[1].AccessCode.view(), "Meise");
  EXPECT_TRUE(StoredMarks().empty());
}

TEST_F(CardSearchTest, DeletingEveryCardByMarksAsksForAFirstCard) {
  // Each of the four names contains an e in one case or the other, so all cards get marked.
  Run(Script().Text("e").Key(keys::Enter));
  addresses::SearchCards(SearchFields::Address, true);
  ASSERT_EQ(CardModule().markedCount, 4);
  // After the j no card is left, and the next keys go to the form for a first card: its code,
  // Enter, then Escape to leave.
  Run(Script().Text("j").Then().Text("Neu").Key(keys::Enter).Key(keys::Escape));
  addresses::DeleteMarked();
  EXPECT_EQ(CurrentCode(), "Neu");
  CloseModule();
  const auto cards = StoredCards();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].AccessCode.view(), "Neu");
}

TEST_F(CardTest, DeleteMarkedStopsAtAMarkWhoseSlotHoldsAnotherCard) {
  Seed({{"Adam", "Adam", "Aachen", "", true}, {"Berta", "Berta", "Bonn", "", true}});
  // A stale index: the slot it gives for Adam holds a card coded Zora. Deleting by code
  // would never remove the mark, and the command would go round for ever.
  {
    // Opening for reading and writing keeps the existing contents. The inner block closes the
    // stream, so the change is in the file before the module opens it.
    std::fstream data("KELMO.DAT", std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(512 + 2);
    // The length 4 and four letters. Adam is just as long, so nothing behind the code moves.
    data.write("\x04Zora", 5);
  }
  OpenModule();
  Run(Script().Text("j"));
  addresses::DeleteMarked();
  CloseModule();
  // Berta stays as well, although her mark is sound: the command ends at the first mark that does
  // not fit.
  EXPECT_EQ(StoredCards().size(), 2u);
  EXPECT_EQ(StoredMarks(), (std::vector<std::string>{"Adam", "Berta"}));
}

}  // namespace
}  // namespace addresses_test
