/*
 * Prints cards through the print menu items and compares every byte that reaches TEST.ASC with an
 * image built from the same field values. Most tests store their cards, make one current and open
 * the form before they run the item, because the printed rows are those of the form. The tests of
 * a series also check that the card from before is current again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addresses/card_module.h"
#include "card_print_fixture.h"

namespace card_print_test {
namespace {

using addresses::CardSelection;

class CardPrintingTest : public CardPrintTest {
 protected:
  void OpenForm() { addresses::OpenCardForm(addresses::CardModule().current); }

  // What the printer gets for a card shown on the form: columns 22 to 77 of rows 6 to 23,
  // the bottom frame line included, between the elite codes, then 7 empty lines.
  static std::string Image(const CardFields& f, const std::string& remark = "") {
    // The trim takes off the padding, so an empty field ends at its label:
    // value("Telefon.........:", "") gives " Telefon.........:".
    auto value = [](const char* label, std::string_view text) {
      return addresses::TrimRight(" " + std::string(label) + " " + std::string(text));
    };
    // Eighteen entries, one for each screen row from 6 to 23. The frame line has 56 characters
    // because columns 22 to 77 are 56 columns.
    const std::vector<std::string> rows = {
        value("Zugriffscode....:", f.code),
        "",
        value("Name............:", f.name),
        value("Vorname.........:", f.firstName),
        value("Firma...........:", f.company),
        value("Zusatz..........:", f.addition),
        value("Stra\xE1" "e/Postfach.:", f.street),
        value("PLZ + Wohnort...:", f.town),
        "",
        value("Telefon.........:", ""),
        value("Telex/Telefax...:", ""),
        "",
        value("Bemerkungen.....:", ""),
        remark.empty() ? "" : " " + remark,
        "",
        "",
        std::string(56, '\xC4'),
        "",  // below the window: the shadow over an empty screen
    };
    // Each elite code is followed by its own CR LF, so a card takes 1 + 18 + 1 + 7 = 27 line ends.
    std::string bytes = "\x1bM\r\n";
    for (const std::string& row : rows) bytes += Line(row);
    return bytes + "\x1bP\r\n" + EmptyLines(7);
  }
};

TEST_F(CardPrintingTest, OneCardAsTheFormShowsIt) {
  const CardFields card{"A001", "Meier", "Hans", "Firma GmbH", "", "Weg 1", "12345 Ort"};
  cardfile::CardRecord record = MakeCard(card);
  record.Remarks1.assign(Padded("Kunde seit 1990", 55));
  ASSERT_TRUE(addresses::InsertCard(record));
  MakeCurrent("A001");
  OpenForm();

  addresses::RunCardPrintMenuItem(1);

  EXPECT_EQ(Printed(), Image(card, "Kunde seit 1990"));
}

TEST_F(CardPrintingTest, AllCardsInKeyOrderAndTheCurrentCardComesBack) {
  const CardFields a{"A", "Anton", "Eva", "", "", "Weg 1", "11111 Ort"};
  const CardFields b{"B", "Berta", "", "", "", "Weg 2", "22222 Ort"};
  const CardFields c{"C", "Caesar", "Max", "", "Lager", "Weg 3", "33333 Ort", true};
  // Stored as C, A, B, so the order A, B, C on paper can only come from the key.
  AddCard(c);
  AddCard(a);
  AddCard(b);
  MakeCurrent("B");
  OpenForm();

  addresses::RunCardPrintMenuItem(4);

  EXPECT_EQ(Printed(), Image(a) + Image(b) + Image(c));
  EXPECT_EQ(platform::Screen().rowText(25), ui::TheInfoLine().Fitted("Drucke Karte Nr. 3"));
  EXPECT_EQ(addresses::CardModule().current.AccessCode.view(), "B");
  EXPECT_EQ(platform::Screen().rowText(6, 41, 44), "B   ");
  // The place in the index must come back too, not just the record: one step on from B has to give
  // C.
  cardfile::CardRecord next{};
  ASSERT_TRUE(addresses::StepForward(next));
  EXPECT_EQ(next.AccessCode.view(), "C");
}

TEST_F(CardPrintingTest, MarkedCardsOnly) {
  const CardFields a{"A", "Anton", "", "", "", "", "", true};
  const CardFields b{"B", "Berta"};
  const CardFields c{"C", "Caesar", "", "", "", "", "", true};
  AddCard(a);
  AddCard(b);
  AddCard(c);
  MakeCurrent("A");
  OpenForm();
  addresses::RunCardPrintMenuItem(6);
  // The marked cards show their mark at column 21, outside the printed rectangle.
  EXPECT_EQ(Printed(), Image(a) + Image(c));
}

TEST_F(CardPrintingTest, CancelAtThePrinterEndsTheSeries) {
  AddCard({"A", "Anton"});
  AddCard({"B", "Berta"});
  MakeCurrent("A");
  OpenForm();
  // ESC in the printer's window while the first card goes out.
  printing::Output().SendObserver = [](std::string_view piece) {
    // The elite-off code goes out after the 18 rows of the first card. That card is therefore
    // complete, its 7 empty lines included, and B is not begun.
    if (piece == "\x1bP") printing::PrintAborted() = true;
  };
  addresses::RunCardPrintMenuItem(4);
  EXPECT_EQ(Printed(), Image({"A", "Anton"}));
  EXPECT_EQ(addresses::CardModule().current.AccessCode.view(), "A");
}

// Through the module's own menus: Drucken, then "Karteikarte  (eine)", then Exit.
TEST_F(CardPrintingTest, FromTheDruckenMenu) {
  const CardFields card{"A001", "Meier", "Hans", "", "", "Weg 1", "12345 Ort"};
  AddCard(card);
  // SetUp left the database open; here the module is entered with it closed.
  cardfile::CloseCardDatabase(addresses::CardModule().db);
  GiveKeys({'D', 'K', platform::keys::Escape});
  addresses::RunCardModule();
  EXPECT_EQ(Printed(), Image(card));
}

}  // namespace
}  // namespace card_print_test
