/*
 * Prints the cards of a selection as fixed-width lines, with page layout when the paper is long
 * enough. The walk loads one card after another into the module's current card, and the line is
 * built from there. A count of the lines used on the page decides when a header or a bottom margin
 * is due. The printer is checked before every card, and a waiting Escape ends the run.
 */
#include "addresses/address_list.h"

#include "addresses/card_module_state.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/message_box.h"

namespace addresses {

namespace {

void PrintEmptyLines(int count) {
  for (int i = 0; i < count; ++i) printing::PrintLine("");
}

// KeyPressed comes first so that reading does not wait for a key. Any other waiting key is taken
// and dropped.
bool EscapeWaiting() { return platform::KeyPressed() && platform::ReadKeyCode() == platform::keys::Escape; }

}  // namespace

std::string AddressListLine(const CardRecord& card) {
  const std::string name = TrimRight(card.Name.view()) + ", " + TrimRight(card.FirstName.view());
  // A name of 17 characters gets 8 blanks; a longer one than 25 is cut, which keeps the columns
  // aligned.
  std::string line = platform::PadRight(name, AddressListColumn);
  line += ' ';
  line += platform::PadRight(TrimRight(card.Street.view()), AddressListColumn);
  line += ' ';
  line += platform::PadRight(TrimRight(card.Town.view()), AddressListColumn);
  line += ' ';
  return line;
}

void PrintAddressList(CardSelection selection) {
  KeptCurrentCard kept;
  const int pageLength = printing::Driver().PaperLength;
  const bool paged = pageLength > AddressListPlainPage;
  CardWalk walk(selection);
  int linesUsed = 0;
  bool boxOpen = false;
  if (printing::CheckPrinterReady()) {
    ui::OpenTextBox("Ich drucke...");
    boxOpen = true;
  }
  bool found = true;
  bool pageEnded = false;
  while (found && printing::CheckPrinterReady()) {
    // After a page break the card fetched last still waits for its line.
    if (!pageEnded) found = walk.Next();
    pageEnded = false;
    if (found) {
      if (paged && linesUsed == 0) {
        PrintEmptyLines(AddressListMargin);
        printing::PrintLine(AddressListHeader);
        printing::PrintLine(AddressListRule);
        linesUsed = AddressListMargin + 2;
      }
      if (paged && linesUsed >= pageLength - AddressListMargin) {
        PrintEmptyLines(AddressListMargin);
        linesUsed = 0;
        pageEnded = true;
      } else {
        printing::PrintLine(AddressListLine(CardModule().current));
        ++linesUsed;
      }
    }
    if (EscapeWaiting()) {
      ui::ShowMessage("Ausdruck vom Benutzer abgebrochen");
      break;
    }
  }
  // A page that has just ended leaves 0 here, so no blank page follows. Without page layout the
  // count can exceed the paper length; the difference is then negative and nothing is printed.
  if (linesUsed > 0) PrintEmptyLines(pageLength - linesUsed);
  if (boxOpen) ui::CloseTextBox();
}

}  // namespace addresses
