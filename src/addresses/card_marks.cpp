// Marking cards: the Mark field and the marks file KELMO.TAG change together.

#include "addresses/card_marks.h"

#include <string>

#include "addresses/card_form.h"
#include "addresses/card_lookup.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "cardfile/storage_status.h"
#include "platform/clock.h"
#include "ui/info_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"

namespace addresses {

namespace {

bool MarksFind(std::string_view code) {
  std::int32_t ref = 0;
  std::string key(code);
  return cardfile::FindKey(MarksFile(), ref, key);
}

void RefreshMark() {
  if (!CardModule().listActive && CardModule().CardFormShown) ShowCurrentMark();
}

}  // namespace

bool IsMarked(const CardRecord& card) {
  const bool ok = cardfile::StorageOK();
  const bool marked = MarksFile().IsOpen() && MarksFind(card.AccessCode.view());
  cardfile::StorageOK() = ok;
  return marked;
}

bool AnyMarked() {
  if (CardModule().markedCount != 0) return true;
  ui::ShowMessage("Es sind keine Karten markiert");
  return false;
}

void MarkCard(CardRecord& card) {
  if (addresses::IsMarked(card)) return;
  const bool ok = cardfile::StorageOK();
  card.Mark.assign("*");
  if (RewriteCard(card)) {
    std::string key(card.AccessCode.view());
    cardfile::AddKey(MarksFile(), cardfile::LastDataRef(), key);
  } else {
    // A card that is not in the database cannot be marked.
    card.Mark.assign(" ");
    cardfile::StorageOK() = ok;
    return;
  }
  cardfile::StorageOK() = ok;
  ++CardModule().markedCount;
  RefreshMark();
}

void UnmarkCard(CardRecord& card) {
  if (!addresses::IsMarked(card)) return;
  const bool ok = cardfile::StorageOK();
  card.Mark.assign(" ");
  RewriteCard(card);
  std::int32_t ref = 0;
  std::string key(card.AccessCode.view());
  cardfile::DeleteKey(MarksFile(), ref, key);
  cardfile::ClearKeyPosition(MarksFile());
  cardfile::StorageOK() = ok;
  --CardModule().markedCount;
  RefreshMark();
}

void UnmarkAll() {
  if (ui::AskYesNoBack("Diese Funktion entfernt alle Markierungen! Fortfahren?") != 1) return;
  CardRecord& current = CardModule().current;
  const CardRecord kept = current;
  cardfile::ClearKeyPosition(MarksFile());
  current.AccessCode.assign("");
  ui::ShowInfo("Bitte warten...");
  std::string key;
  std::int32_t ref = 0;
  while (cardfile::NextKey(MarksFile(), ref, key)) {
    current.AccessCode.assign(key);
    // Codes whose card is gone are skipped and stay.
    if (ExactLookup(current, key)) UnmarkCard(current);
  }
  current = kept;
  // The kept copy may have been unmarked in the file meanwhile.
  ExactLookup(current, kept.AccessCode.view());
  ShowCurrentCard();
}

static bool StepMarked(bool forward) {
  CardRecord& current = CardModule().current;
  const CardRecord kept = current;
  cardfile::IndexFile& marks = MarksFile();
  std::int32_t ref = 0;
  std::string key(current.AccessCode.view());
  bool found;
  if (forward) {
    if (MarksFind(key)) {
      found = cardfile::NextKey(marks, ref, key);
    } else {
      key.assign(current.AccessCode.view());
      found = cardfile::SearchKey(marks, ref, key);
    }
  } else {
    if (!MarksFind(key)) {
      key.assign(current.AccessCode.view());
      // No code at or after it: the step back starts from the end.
      if (!cardfile::SearchKey(marks, ref, key)) cardfile::ClearKeyPosition(marks);
    }
    found = cardfile::PrevKey(marks, ref, key);
  }
  if (found && ExactLookup(current, key)) return true;
  platform::WarningBeep();
  current = kept;
  MarksFind(current.AccessCode.view());
  CardRecord scratch{};
  ExactLookup(scratch, current.AccessCode.view());
  return false;
}

bool NextMarked() { return StepMarked(true); }
bool PreviousMarked() { return StepMarked(false); }

void DeleteMarked() {
  CardModuleState& m = CardModule();
  CardRecord& current = m.current;
  const CardRecord kept = current;
  const bool keptMarked = addresses::IsMarked(current);
  if (ui::AskYesNoBack(std::to_string(m.markedCount) + " Karten l\x94""schen ?") != 1) return;
  ui::ShowInfo("L\x94""schen der markierten Karteikarten...Bitte warten");
  for (;;) {
    cardfile::ClearKeyPosition(MarksFile());
    std::string key;
    std::int32_t ref = 0;
    if (!cardfile::NextKey(MarksFile(), ref, key)) break;
    // A code without its card stops here; it stays marked. So does a slot that holds a card
    // of another code (a stale index): deleting by that code would never remove the mark.
    if (!ExactLookup(current, key) || current.AccessCode.view() != key) break;
    DeleteCard();
  }
  if (keptMarked) {
    ResetPosition();
    StepForward(current);
  } else {
    current = kept;
    LookupFrom(current, kept.AccessCode.view());
  }
  ShowCurrentCard();
}

std::int32_t CountMarkedCards() {
  cardfile::IndexFile& marks = MarksFile();
  std::int32_t count = 0;
  if (!marks.IsOpen()) return 0;
  cardfile::ClearKeyPosition(marks);
  std::int32_t ref = 0;
  std::string key;
  key.reserve(40);
  while (cardfile::NextKey(marks, ref, key)) ++count;
  return count;
}

}  // namespace addresses
