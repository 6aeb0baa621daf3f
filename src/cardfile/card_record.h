#pragma once
// `CardRecord`: the 512-byte address card, identical in memory and in the card data file.
// All fields are length-prefixed strings (length byte, then room for N characters, CP437).
// The address module gives the fields their meaning and form; the storage engine relies on
// `Mark` ("*" marked, " " not) and `AccessCode` (the key in both indexes). Kept here because
// Tavrin and Vardun both need it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cardfile/short_string.h"

namespace cardfile {

struct CardRecord {
  ShortString<1> Mark;          // offset 0
  ShortString<37> AccessCode;   // 2
  ShortString<37> Name;         // 40
  ShortString<37> FirstName;    // 78
  ShortString<37> Company;      // 116
  ShortString<37> Addition;     // 154
  ShortString<37> Street;       // 192
  ShortString<37> Town;         // 230
  ShortString<37> Phone;        // 268
  ShortString<37> TelexFax;     // 306
  ShortString<55> Remarks1;     // 344
  ShortString<55> Remarks2;     // 400
  ShortString<55> Remarks3;     // 456
};
static_assert(sizeof(CardRecord) == 512);
static_assert(offsetof(CardRecord, AccessCode) == 2);
static_assert(offsetof(CardRecord, Name) == 40);
static_assert(offsetof(CardRecord, Town) == 230);
static_assert(offsetof(CardRecord, Remarks1) == 344);
static_assert(offsetof(CardRecord, Remarks3) == 456);

inline constexpr int CardRecordLength = 512;
inline constexpr int AccessCodeLength = 37;

inline bool IsMarked(const CardRecord& card) { return card.Mark.view() == "*"; }

// Whether a slot holds a card rather than a free-chain link, a header or rubbish: its access
// code, as a length-prefixed string, lies above the one character 31 and below the one
// character 255. A freed slot's link puts 0 (or 255, 255 for -1) at the code's length byte.
inline bool LooksLikeCard(const CardRecord& card) {
  const std::string_view code = card.AccessCode.view();
  if (code.empty()) return false;
  const auto first = static_cast<unsigned char>(code[0]);
  if (first < 31 || first == 255) return false;
  return !(first == 31 && code.size() == 1);
}

}  // namespace cardfile
