/*
 * Prints address lists from small sets of cards and compares the whole output, blank lines
 * included, with pages built here. The column layout of a single line is pinned by literal strings
 * in the first test; the page tests build their expected lines with AddressListLine itself and so
 * check only which lines come out and where. Other tests cover marked cards, stopping with Escape,
 * the menu items and a print already cancelled.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "addresses/address_list.h"
#include "card_print_fixture.h"

namespace card_print_test {
namespace {

using addresses::AddressListHeader;
using addresses::AddressListLine;
using addresses::AddressListRule;
using addresses::CardSelection;

// Three digits with leading zeros make key order equal number order: K002 comes before K010, as
// the page tests expect.
std::string Code(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "K%03d", n);
  return text;
}

class AddressListTest : public CardPrintTest {
 protected:
  void AddNumberedCards(int count) {
    for (int n = 1; n <= count; ++n) {
      // The named strings keep the c_str() pointers valid until AddCard returns.
      const std::string code = Code(n);
      const std::string name = "Name" + code;
      AddCard({code.c_str(), name.c_str(), "Eva", "", "", "Weg 1", "12345 Ort"});
    }
  }
  static std::string NumberedLine(int n) {
    return AddressListLine(MakeCard({Code(n).c_str(), ("Name" + Code(n)).c_str(), "Eva", "", "", "Weg 1", "12345 Ort"}));
  }
};

// A line is three columns of 25 characters, each followed by a blank: 3 * 26 = 78. In the third
// case the 26 letters of the surname already overflow, so its last letter, the comma and the first
// name all drop out.
TEST_F(AddressListTest, ListLineColumns) {
  // The literals are split after \xE1 because the 'e' that follows would otherwise be read as a
  // further hex digit.
  struct Case {
    CardFields card;
    std::string line;
  } cases[] = {
      {{"A", "Meier", "Hans", "", "", "Hauptstra\xE1" "e 5", "10115 Berlin"},
       "Meier, Hans               Hauptstra\xE1" "e 5             10115 Berlin              "},
      // No first name: the comma stays.
      {{"B", "Schulz", "", "", "", "", ""}, "Schulz,                                                                       "},
      // Each column is cut to 25 characters.
      {{"C", "Wilhelmine-Augusta-Schmidt", "Karl", "", "", "Am langen Wege hinter dem Deich", "99999 Sankt Peter-Ording Nord"},
       "Wilhelmine-Augusta-Schmid Am langen Wege hinter dem 99999 Sankt Peter-Ording  "},
  };
  for (const Case& c : cases) {
    const std::string line = AddressListLine(MakeCard(c.card));
    EXPECT_EQ(line, c.line) << c.card.code;
    EXPECT_EQ(line.size(), 78u);
  }
}

// 66 lines: 3 empty, 2 header, 58 cards, 3 empty; the 59th card starts the next page after
// its header, which is then filled to 66 lines.
TEST_F(AddressListTest, PagesOfSixtySixLines) {
  AddNumberedCards(59);
  MakeCurrent("K010");
  // The box is closed again when PrintAddressList returns, so the screen is searched while output
  // is being sent. The search stops at the first hit.
  bool boxShown = false;
  printing::Output().SendObserver = [&](std::string_view) {
    for (int row = 1; row <= 25 && !boxShown; ++row)
      boxShown = platform::Screen().rowText(row).find("Ich drucke...") != std::string::npos;
  };
  addresses::PrintAddressList(CardSelection::All);

  std::string page1 = EmptyLines(3) + Line(AddressListHeader) + Line(AddressListRule);
  for (int n = 1; n <= 58; ++n) page1 += Line(NumberedLine(n));
  page1 += EmptyLines(3);
  const std::string page2 = EmptyLines(3) + Line(AddressListHeader) + Line(AddressListRule) + Line(NumberedLine(59)) +
                            EmptyLines(60);
  EXPECT_EQ(Printed(), page1 + page2);

  // The plain box told what is going on, and the card from before is current again.
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(ui::PlainBox().IsOpen());
  EXPECT_EQ(addresses::CardModule().current.AccessCode.view(), "K010");
  // Stepping on to K011 shows that the position in key order was restored too, not just the record
  // in memory.
  cardfile::CardRecord next{};
  ASSERT_TRUE(addresses::StepForward(next));
  EXPECT_EQ(next.AccessCode.view(), "K011");
}

TEST_F(AddressListTest, ShortPagesHaveNoHeaderAndNoMargins) {
  AddNumberedCards(3);
  // Ten lines of paper give 3 cards and 7 empty lines, with no header or margin.
  printing::Driver().PaperLength = 10;
  addresses::PrintAddressList(CardSelection::All);
  EXPECT_EQ(Printed(), Line(NumberedLine(1)) + Line(NumberedLine(2)) + Line(NumberedLine(3)) + EmptyLines(7));
}

// A, C and E are marked and B is not. The gap at D does no harm as long as no mark names it.
TEST_F(AddressListTest, MarkedCardsUntilTheFirstCodeWithoutItsCard) {
  AddCard({"A", "Anton", "", "", "", "", "", true});
  AddCard({"B", "Berta"});
  AddCard({"C", "Caesar", "", "", "", "", "", true});
  AddCard({"E", "Emil", "", "", "", "", "", true});
  printing::Driver().PaperLength = 10;
  addresses::PrintAddressList(CardSelection::Marked);
  const std::string marked = Line(AddressListLine(MakeCard({"A", "Anton"}))) + Line(AddressListLine(MakeCard({"C", "Caesar"}))) +
                             Line(AddressListLine(MakeCard({"E", "Emil"})));
  EXPECT_EQ(Printed(), marked + EmptyLines(7));

  // A stray code in the marks file ends the walk there.
  std::string stray = "D";
  // The walk now meets D between C and E and finds no card for it, so E is not printed although it
  // is marked: 2 lines and 8 empty ones.
  ASSERT_TRUE(cardfile::AddKey(addresses::MarksFile(), 1, stray));
  // Opened anew so that Printed() holds the second run alone.
  printing::OpenPrinterOutput();
  addresses::PrintAddressList(CardSelection::Marked);
  EXPECT_EQ(Printed(), Line(AddressListLine(MakeCard({"A", "Anton"}))) + Line(AddressListLine(MakeCard({"C", "Caesar"}))) +
                           EmptyLines(8));
}

TEST_F(AddressListTest, EscapeStopsAfterTheCurrentLineAndTheMessageIsShown) {
  AddNumberedCards(5);
  // The key is waiting before printing starts, yet the first card is still printed and the page
  // filled up: 3 + 2 + 1 + 60 = 66 lines.
  terminal_->pushKey(platform::keys::Escape);
  addresses::PrintAddressList(CardSelection::All);
  EXPECT_EQ(Printed(), EmptyLines(3) + Line(AddressListHeader) + Line(AddressListRule) + Line(NumberedLine(1)) + EmptyLines(60));
  EXPECT_TRUE(SeenAnywhere("Ausdruck vom Benutzer abgebrochen"));
}

// Without marks, item 5 gives a message and prints nothing. Item 3 needs no marks and fills its
// page: 3 + 2 + 2 + 59 = 66.
TEST_F(AddressListTest, MenuItemsTestMarksFirst) {
  AddNumberedCards(2);
  addresses::RunCardPrintMenuItem(5);  // Liste (markierte)
  EXPECT_TRUE(SeenAnywhere("Es sind keine Karten markiert"));
  EXPECT_EQ(Printed(), "");

  addresses::RunCardPrintMenuItem(3);  // Adressenliste (alle)
  EXPECT_EQ(Printed(), EmptyLines(3) + Line(AddressListHeader) + Line(AddressListRule) + Line(NumberedLine(1)) +
                           Line(NumberedLine(2)) + EmptyLines(59));
}

TEST_F(AddressListTest, NothingAfterTheUserCancelledAtThePrinter) {
  AddNumberedCards(2);
  // The flag is set before the command starts, so not even a header may come out and no box may
  // stay open.
  printing::PrintAborted() = true;
  addresses::RunCardPrintMenuItem(3);
  EXPECT_EQ(Printed(), "");
  EXPECT_FALSE(ui::PlainBox().IsOpen());
}

}  // namespace
}  // namespace card_print_test
