#pragma once
// The printed address list: one line per card, in key order, laid out in pages of the
// driver's paper length.
//
//   columns  1-25  Name, ", ", FirstName   (padded or cut to 25)
//           27-51  Street                  (padded or cut to 25)
//           53-77  Town                    (padded or cut to 25)
//   columns 26, 52 and 78 are blanks.
//
// With a paper length above 10 lines every page is: 3 empty lines, the two header lines,
// paper length - 8 card lines, 3 empty lines. Otherwise the cards follow one another with no
// header and no margins. The last page is filled with empty lines to the paper length.

#include <string>
#include <string_view>

#include "addresses/card_print_walk.h"
#include "cardfile/card_record.h"

namespace addresses {

inline constexpr std::string_view AddressListHeader =
    "Name                      Stra\xE1" "e                    Wohnort";
inline constexpr std::string_view AddressListRule =
    "------------------------- ------------------------- --------------------";
inline constexpr int AddressListColumn = 25;
inline constexpr int AddressListMargin = 3;
// Paper lengths up to this have no page layout.
inline constexpr int AddressListPlainPage = 10;

// The 78 characters of a card's list line.
std::string AddressListLine(const cardfile::CardRecord& card);

// `PrintAddressList` for all or the marked cards; Escape stops it after the current line.
void PrintAddressList(CardSelection selection);

}  // namespace addresses
