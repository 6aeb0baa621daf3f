#pragma once
// The card form: a framed window (columns 20-79, rows 4-22) with ten labels, in which one
// card is shown and edited by groups of fields.
//
//   group            code  fields             place                     editor
//   MarkGroup          1   Mark               column 21, row 5          EditField "X"
//   AccessCodeGroup    2   AccessCode         columns 41-77, row 6      EditField 37 "X"
//   AddressGroup       3   Name .. Town       columns 41-77, rows 8-13  TextArea 6 x 37
//   PhoneGroup         9   Phone, TelexFax    columns 41-77, rows 15-16 TextArea 2 x 37
//   RemarksGroup      11   Remarks1 .. 3      columns 23-77, rows 19-21 TextArea 3 x 55
//
// A group list is a string of group codes; codes that name no group are ignored. The line
// groups are written back at full width (37 or 55, blank-padded) after every edit.

#include <string>
#include <string_view>

#include "cardfile/card_record.h"

namespace addresses {

using cardfile::CardRecord;

enum CardGroup : char { MarkGroup = 1, AccessCodeGroup = 2, AddressGroup = 3, PhoneGroup = 9, RemarksGroup = 11 };

inline constexpr std::string_view AllGroups = "\x03\x09\x0B\x01\x02";
inline constexpr std::string_view MarkOnly = "\x01";
inline constexpr std::string_view BodyGroups = "\x03\x09\x0B";
inline constexpr std::string_view CodeOnly = "\x02";
// Every field number 1 to 14: the whole card.
std::string EveryField();

// Field values are black on light grey.
inline constexpr int FieldForeground = 0, FieldBackground = 7;

// `ClearCard`: the thirteen length bytes become zero; the other bytes stay.
void ClearCard(CardRecord& card);

// `InitCardForm`: the text-area options the form relies on, and the card colours.
void InitCardForm();
// The configured dialog colours become the card colours.
void SetCardColours(int foreground, int background);

// `OpenCardForm`: the window, the labels and every group of the card.
void OpenCardForm(const CardRecord& card);
void CloseCardForm();

// `ShowCardFields` / `EditCardFields`: the groups of the list, in list order.
void ShowCardFields(CardRecord& card, std::string_view groups);
void EditCardFields(CardRecord& card, std::string_view groups);

// `ShowCurrentCard` / `ShowCurrentMark`: AllGroups / MarkOnly of the current card, when the
// form is on the screen.
void ShowCurrentCard();
void ShowCurrentMark();

}  // namespace addresses
