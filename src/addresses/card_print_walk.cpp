/*
 * Walks the cards through the position kept in the card index or the marks file, so nothing else
 * may move that position between two calls of Next. A KeptCurrentCard must be made before the
 * walk, which overwrites the current card.
 */
#include "addresses/card_print_walk.h"

#include <cstdint>
#include <string>

#include "addresses/card_lookup.h"
#include "addresses/card_module_state.h"
#include "cardfile/btree_index.h"

namespace addresses {

CardWalk::CardWalk(CardSelection selection) : selection_(selection) {
  if (selection_ == CardSelection::All) {
    ResetPosition();
  } else {
    cardfile::ClearKeyPosition(MarksFile());
  }
}

bool CardWalk::Next() {
  CardRecord& current = CardModule().current;
  if (selection_ == CardSelection::All) return StepForward(current);
  std::string key;
  std::int32_t ref = 0;
  if (!cardfile::NextKey(MarksFile(), ref, key)) return false;
  current.AccessCode.assign(key);
  return ExactLookup(current, key);
}

KeptCurrentCard::KeptCurrentCard() : kept_(CardModule().current) {}

KeptCurrentCard::~KeptCurrentCard() {
  CardModule().current = kept_;
  // Only the index position is wanted here; the scratch record keeps the lookup away from the
  // restored card.
  CardRecord scratch{};
  ExactLookup(scratch, kept_.AccessCode.view());
}

}  // namespace addresses
