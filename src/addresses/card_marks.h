#pragma once
// Marking: a card is marked when its code is in KELMO.TAG; its Mark field ("*" or " ")
// follows and is what the form shows. Both change together, and the marked count with them.

#include "cardfile/card_record.h"

namespace addresses {

using cardfile::CardRecord;

// `IsMarked`: the card's code is in the marks file (StorageOK stays as it was).
bool IsMarked(const CardRecord& card);
// `AnyMarked`: false, after "Es sind keine Karten markiert", when nothing is marked.
bool AnyMarked();
// `MarkCard` / `UnmarkCard`: the card is rewritten and its code added to or removed from the
// marks file; the form's mark is refreshed unless the sorted list is open.
void MarkCard(CardRecord& card);
void UnmarkCard(CardRecord& card);
// `UnmarkAll`, after asking.
void UnmarkAll();
// `NextMarked` / `PreviousMarked`: true when a marked card was found and made current;
// otherwise a beep and the current card stays.
bool NextMarked();
bool PreviousMarked();
// `DeleteMarked`, after asking.
void DeleteMarked();
// The number of keys in the marks file, counted afresh.
std::int32_t CountMarkedCards();

}  // namespace addresses
