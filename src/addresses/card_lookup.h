#pragma once
// The storage roles the card commands use, over the module's open database. Each sets
// StorageOK and returns it; the key arguments are copies, so a card's code never changes
// behind its back.

#include <string>
#include <string_view>

#include "addresses/card_module_state.h"
#include "cardfile/btree_index.h"
#include "cardfile/card_file.h"
#include "cardfile/record_file.h"

namespace addresses {

inline cardfile::CardFile& Cards() { return CardModule().db.cards; }
inline cardfile::IndexFile& MarksFile() { return CardModule().db.marks; }

// Exact lookup: reads the card into `into` and leaves the index position on it.
inline bool ExactLookup(CardRecord& into, std::string_view code) {
  std::string key(code);
  return cardfile::CardFileFind(Cards(), into, key, true);
}
// Lookup from: the first code not smaller than the text that contains it.
inline bool LookupFrom(CardRecord& into, std::string_view text) {
  std::string key(text);
  return cardfile::CardFileFind(Cards(), into, key, false);
}
inline bool StepForward(CardRecord& into) {
  std::string key;
  return cardfile::CardFileNext(Cards(), into, key);
}
inline bool StepBack(CardRecord& into) {
  std::string key;
  return cardfile::CardFilePrev(Cards(), into, key);
}
inline void ResetPosition() { cardfile::CardFileReset(Cards()); }
inline bool InsertCard(const CardRecord& card) {
  std::string key(card.AccessCode.view());
  return cardfile::CardFileAdd(Cards(), card, key);
}
inline bool RemoveCard(std::string_view code) {
  std::string key(code);
  return cardfile::CardFileDelete(Cards(), key);
}
inline bool RewriteCard(const CardRecord& card) {
  std::string key(card.AccessCode.view());
  return cardfile::CardFileUpdate(Cards(), card, key);
}
inline bool StoreCard(const CardRecord& card) {
  std::string key(card.AccessCode.view());
  return cardfile::CardFileStore(Cards(), card, key);
}
inline std::int32_t CardCount() {
  const cardfile::RecordFile& data = Cards().data;
  return data.IsOpen() ? cardfile::UsedRecordCount(data) : 0;
}

}  // namespace addresses
