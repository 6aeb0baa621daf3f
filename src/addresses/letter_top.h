#pragma once
// The letterhead and the top of a letter: the letterhead file (up to nine lines), and the
// address block, date and subject line written from a card into the text.
//
// Text lines of the top:   1..  the letterhead lines
//                          11.. company, addition, "first name name", street (9 blanks
//                               indent; blank fields and a missing first name leave no
//                               line), then one empty line and the town
//                          19   the date, DD.MM.YY, from column 60
//                          20   "Betreff" at column 10, unless the line holds text

#include <string_view>

#include "cardfile/card_record.h"

namespace addresses {

inline constexpr std::string_view LetterheadMask = "*.KPF";

// `ComposeLetterTop`: from the card module's current card (the one "Adresse auswählen"
// chose), then the text is redrawn.
void ComposeLetterTop();
void ComposeLetterTop(const cardfile::CardRecord& card);

// `LoadLetterhead`: with the file box ("*.KPF"), or the letterhead file name as it is
// (start-up). A missing file leaves the previous letterhead.
void LoadLetterhead(bool withFileBox);
// Nine empty lines, six of them in use: the letterhead before any file is loaded.
void ClearLetterhead();

}  // namespace addresses
