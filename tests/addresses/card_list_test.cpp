#include <string>

#include "addresses/card_list.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "card_fixture.h"

namespace addresses_test {
namespace {

using addresses::CardModule;

constexpr std::uint8_t DialogAttr = 0x3F;   // white on cyan, the dialog colours
const std::string StartText = "----------------------- Anfang der Liste -----------------------";
const std::string EndText = "------------------------ Ende der Liste ------------------------";

std::string CurrentCode() { return std::string(CardModule().current.AccessCode.view()); }

std::string Line(const std::string& code, const std::string& town, bool marked = false) {
  CardRecord card{};
  card.AccessCode.assign(code);
  card.Town.assign(town + std::string(37 - town.size(), ' '));
  return addresses::ListLine(card, marked);
}

TEST(ListLineTest, CodeAndTownCutToThirtyAndTheMarkInFront) {
  EXPECT_EQ(Line("K1", "Bonn"), "  K1" + std::string(28, ' ') + "Bonn" + std::string(26, ' '));
  const std::string longCode(37, 'C');
  const std::string line = Line(longCode, "Berlin", true);
  EXPECT_EQ(line.size(), 62u);
  EXPECT_EQ(line.substr(0, 32), "* " + std::string(30, 'C'));
  EXPECT_EQ(line.substr(32), "Berlin" + std::string(24, ' '));
}

TEST_F(CardTest, ListWithFiveCards) {
  SeedNumbered(5);
  OpenModule();
  Run(Script()
          .Text("K00003").Then()  // 20 cards or fewer: typing does nothing
          .Key(keys::Down).Key(keys::Down).Key(keys::Down).Key(keys::Down).Then()
          .Key(keys::Down).Then()
          .Key(keys::Escape));
  addresses::RunCardList();

  const auto& opened = Before(0);
  EXPECT_EQ(ShotRow(opened, 4, 8, 72), "            Aufsteigend sortierte Karteikarten-Liste             ");
  for (int r = 0; r < 5; ++r) {
    const std::string n = std::to_string(r + 1);
    EXPECT_EQ(ShotRow(opened, 6 + r, 9, 70), Line("K0000" + n, "Ort " + n)) << r;
  }
  for (int r = 11; r <= 21; ++r) EXPECT_EQ(ShotRow(opened, r, 9, 70), std::string(62, ' ')) << r;
  EXPECT_EQ(opened.cells[5][8].attr, BlackOnGrey);
  EXPECT_EQ(opened.cells[6][8].attr, DialogAttr);
  EXPECT_EQ(opened.cells[2][5].ch, 0xDA);   // frame at column 6, row 3
  EXPECT_EQ(opened.cells[22][72].ch, 0xD9);

  const auto& typed = Before(1);
  EXPECT_EQ(typed.cells[5][8].attr, BlackOnGrey);
  EXPECT_EQ(term().beeps(), 0);

  const auto& onFifth = Before(2);
  EXPECT_EQ(onFifth.cells[9][8].attr, BlackOnGrey);
  EXPECT_EQ(ShotRow(onFifth, 22, 8, 71), std::string(64, ' '));

  const auto& afterDown = Before(3);
  EXPECT_EQ(ShotRow(afterDown, 22, 8, 71), EndText);
  EXPECT_EQ(afterDown.cells[9][8].attr, BlackOnGrey);

  // Escape picks the selected card like Enter; the window is gone and the form shows it.
  EXPECT_EQ(CurrentCode(), "K00005");
  EXPECT_EQ(Row(6, 41, 46), "K00005");
  EXPECT_EQ(CardModule().ListTopKey, "K00001");
}

TEST_F(CardTest, ListWithTwentyFiveCardsPagesSearchesAndMarks) {
  SeedNumbered(25, 5);
  OpenModule();
  Run(Script()
          .Key(keys::PgDn).Then()
          .Text("K0001").Then()
          .Text("9").Then()
          .Text("x").Then()
          .Text("+").Then()
          .Key(keys::Enter));
  addresses::RunCardList();

  const auto& opened = Before(0);
  EXPECT_EQ(ShotRow(opened, 6, 9, 70), Line("K00001", "Ort 1"));
  EXPECT_EQ(ShotRow(opened, 10, 9, 70), Line("K00005", "Ort 5", true));
  EXPECT_EQ(ShotRow(opened, 21, 9, 70), Line("K00016", "Ort 16"));
  EXPECT_EQ(ShotRow(opened, 1, 4, 39), "Karten:    25, davon markiert:     5");

  // PgDn to the end: the last sixteen cards, the bottom row selected, the end message.
  const auto& paged = Before(1);
  EXPECT_EQ(ShotRow(paged, 6, 9, 70), Line("K00010", "Ort 10", true));
  EXPECT_EQ(ShotRow(paged, 21, 9, 70), Line("K00025", "Ort 25", true));
  EXPECT_EQ(paged.cells[20][8].attr, BlackOnGrey);
  EXPECT_EQ(ShotRow(paged, 22, 8, 71), EndText);

  // Typing K0001 jumps to the first code not smaller that holds it.
  const auto& jumped = Before(2);
  EXPECT_EQ(ShotRow(jumped, 6, 9, 70), Line("K00010", "Ort 10", true));
  EXPECT_EQ(jumped.cells[5][8].attr, BlackOnGrey);
  EXPECT_EQ(ShotRow(jumped, 25).find("K0001*"), 37u);

  // K00019 near the end: the window is filled backwards, the card stays selected.
  const auto& nearEnd = Before(3);
  EXPECT_EQ(ShotRow(nearEnd, 6, 9, 70), Line("K00010", "Ort 10", true));
  EXPECT_EQ(ShotRow(nearEnd, 15, 9, 70), Line("K00019", "Ort 19"));
  EXPECT_EQ(nearEnd.cells[14][8].attr, BlackOnGrey);

  // No code holds K00019x: a beep, and the prefix before it stays.
  const auto& refused = Before(4);
  EXPECT_EQ(term().beeps(), 1);
  EXPECT_NE(ShotRow(refused, 25).find("K00019*"), std::string::npos);

  // "+" marks the selected card at once.
  const auto& marked = Before(5);
  EXPECT_EQ(ShotRow(marked, 15, 9, 70), Line("K00019", "Ort 19", true));
  EXPECT_EQ(ShotRow(marked, 1, 4, 39), "Karten:    25, davon markiert:     6");

  EXPECT_EQ(CurrentCode(), "K00019");
  EXPECT_EQ(CardModule().ListTopKey, "K00010");

  // The next opening starts at the top row of the last one.
  Run(Script().Key(keys::Home).Then().Key(keys::End).Then().Key(keys::Up).Key(keys::Enter));
  addresses::RunCardList();
  EXPECT_EQ(ShotRow(Before(6), 6, 9, 70), Line("K00010", "Ort 10", true));
  EXPECT_EQ(ShotRow(Before(7), 6, 9, 70), Line("K00001", "Ort 1"));
  EXPECT_EQ(ShotRow(Before(7), 5, 8, 71), StartText);
  EXPECT_EQ(ShotRow(Before(8), 21, 9, 70), Line("K00025", "Ort 25", true));
  EXPECT_EQ(Before(8).cells[20][8].attr, BlackOnGrey);
  EXPECT_EQ(ShotRow(Before(8), 22, 8, 71), EndText);
  EXPECT_EQ(CurrentCode(), "K00024");

  CloseModule();
  const auto marks = StoredMarks();
  EXPECT_EQ(marks.size(), 6u);
  EXPECT_EQ(marks[3], "K00019");
}

TEST_F(CardTest, ListOpenedAtTheLastCardFillsBackwards) {
  SeedNumbered(30);
  OpenModule();
  CardModule().ListTopKey = "K00030";
  Run(Script().Key(keys::PgUp).Then().Key(keys::Enter));
  addresses::RunCardList();
  EXPECT_EQ(ShotRow(Before(0), 6, 9, 70), Line("K00015", "Ort 15"));
  EXPECT_EQ(ShotRow(Before(0), 21, 9, 70), Line("K00030", "Ort 30"));
  EXPECT_EQ(Before(0).cells[20][8].attr, BlackOnGrey);
  // PgUp from there: up to sixteen cards back; the start is reached after fourteen.
  EXPECT_EQ(ShotRow(Before(1), 6, 9, 70), Line("K00001", "Ort 1"));
  EXPECT_EQ(Before(1).cells[5][8].attr, BlackOnGrey);
  EXPECT_EQ(ShotRow(Before(1), 5, 8, 71), StartText);
  EXPECT_EQ(CurrentCode(), "K00001");
}

TEST_F(CardTest, PickAddressShowsOnlyTheList) {
  Run(Script().Key(keys::Enter));
  addresses::PickAddress();
  EXPECT_TRUE(Shown("Keine Adressendaten gefunden!"));

  SeedNumbered(3);
  Run(Script().Key(keys::Down).Key(keys::Enter));
  addresses::PickAddress();
  EXPECT_EQ(CurrentCode(), "K00002");
  EXPECT_TRUE(CardModule().CardFormShown);
  EXPECT_FALSE(CardModule().db.IsOpen());
  // No card form was drawn over the editor's screen.
  EXPECT_EQ(Row(6, 20, 79), std::string(60, ' '));
}

}  // namespace
}  // namespace addresses_test
