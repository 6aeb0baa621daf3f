#pragma once
// Finding cards: by access code, or by a word in the six address lines or in the three
// remarks lines, either to show each match or to mark every matching card.

#include <string_view>

#include "cardfile/card_record.h"

namespace addresses {

enum class SearchFields { Address, Remarks };

// `FindByAccessCode`
void FindByAccessCode();
// `SearchCards`
void SearchCards(SearchFields fields, bool marking);

// The first field of the group that holds the word (capitals per UpperCaseGerman): its
// number from 1 and the match position from 1; 0 when none matches. An empty word matches
// nothing.
struct FieldMatch {
  int field = 0;
  int position = 0;
};
FieldMatch MatchCard(const cardfile::CardRecord& card, SearchFields fields, std::string_view word);

}  // namespace addresses
