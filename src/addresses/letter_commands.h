#pragma once
// The letter items of the editor's "Brief/Drucker" menu, one function each:
//   1 "Briefkopf erstellen  "  ComposeLetterTop        (letter_top.h)
//   2 "Adresse auswählen    "  PickAddress             (card_module.h)
//   3 "KELMO Serienbriefe   "  PrintCardLetters        (letter_series.h)
//   4 "Datendatei definieren"  DefineDataFile          (letter_series.h)
//   5 "Serienbriefe drucken "  PrintDataFileLetters    (letter_series.h)
//   8 "briefkopf laden      "  LoadLetterheadCommand
// Items 6 and 7 are the printer driver's (printing/driver_editor.h).

#include <string>

namespace addresses {

void LoadLetterheadCommand();

// Start-up: the letterhead as before any file, then the configured one (the name the
// configuration file gave, at most 79 characters).
void StartLetters(const std::string& configuredLetterhead);
// Program end: the letterhead name for the configuration file.
std::string LetterheadForConfiguration();

// Start-up, after the card module's InstallAddresses: a storage stop during a card series
// closes the series' database too.
void InstallLetters();

}  // namespace addresses
