/*
 * Turns the seven print items into jobs for the print engine. InstallCardPrinting puts one small
 * function per item into the module's hooks; each ends in RunCardPrintMenuItem, which tests the
 * conditions, prints and then closes the job. Card series go through the form: each card is shown
 * first, then its screen rectangle is printed.
 */
#include "addresses/card_printing.h"

#include <cstddef>
#include <functional>
#include <string>

#include "addresses/address_list.h"
#include "addresses/card_form.h"
#include "addresses/card_marks.h"
#include "addresses/card_module_state.h"
#include "addresses/label_printing.h"
#include "printing/print_engine.h"
#include "printing/printer_output.h"
#include "ui/info_line.h"

namespace addresses {

void PrintCardImage() {
  printing::PrintLine(".BE");
  printing::PrintScreenRegion(CardImageLeft, CardImageTop, CardImageRight, CardImageBottom);
  printing::PrintLine(".EE");
  for (int i = 0; i < CardImageFeed; ++i) printing::PrintLine("");
}

void PrintCards(CardSelection selection) {
  {
    // The inner block ends this object's life before the last ShowCurrentCard, which would
    // otherwise draw the last printed card.
    KeptCurrentCard kept;
    CardWalk walk(selection);
    int count = 0;
    bool found = true;
    while (found && printing::CheckPrinterReady()) {
      found = walk.Next();
      if (!found) break;
      ++count;
      ui::ShowInfo("Drucke Karte Nr. " + std::to_string(count));
      // Asked again after the step, right before printing; when it fails, this card is skipped and
      // the loop condition asks once more.
      if (printing::CheckPrinterReady()) {
        ShowCurrentCard();
        PrintCardImage();
      }
    }
  }
  // The form showed the cards as they were printed; it shows the current one again.
  ShowCurrentCard();
}

void RunCardPrintMenuItem(int item) {
  switch (item) {
    case 1:
      if (printing::CheckPrinterReady()) PrintCardImage();
      break;
    case 2:
      LabelDialog(false);
      break;
    case 3:
      if (printing::CheckPrinterReady()) PrintAddressList(CardSelection::All);
      break;
    case 4:
      if (printing::CheckPrinterReady()) PrintCards(CardSelection::All);
      break;
    case 5:
      // The marks are tested first, so without any the printer is not asked.
      if (AnyMarked() && printing::CheckPrinterReady()) PrintAddressList(CardSelection::Marked);
      break;
    case 6:
      if (AnyMarked() && printing::CheckPrinterReady()) PrintCards(CardSelection::Marked);
      break;
    case 7:
      if (AnyMarked() && printing::CheckPrinterReady()) PrintLabels();
      break;
    default:
      // An unknown item leaves without ending a print job.
      return;
  }
  // A printer command behind a port only starts printing once the job has ended.
  printing::EndPrintJob();
}

void InstallCardPrinting() {
  auto& print = CardModule().hooks.print;
  for (std::size_t i = 0; i < print.size(); ++i) {
    const int item = static_cast<int>(i) + 1;
    // The number is captured by value, since the loop variable is gone when the menu calls;
    // print[0] runs item 1.
    print[i] = [item] { RunCardPrintMenuItem(item); };
  }
}

}  // namespace addresses
