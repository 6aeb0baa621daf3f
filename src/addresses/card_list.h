#pragma once
// The sorted card list: sixteen cards at a time in access-code order (window columns 6-73,
// rows 3-23), scrolled, searched by typing the start of a code, marked, and left with the
// selected card as the current card.

#include <string>

#include "cardfile/card_record.h"

namespace addresses {

// `RunCardList`: until Enter, Escape or a mouse button; the selected card becomes current.
void RunCardList();

// The 62 characters of a list line for a card (marked: "*" in front).
std::string ListLine(const cardfile::CardRecord& card, bool marked);

}  // namespace addresses
