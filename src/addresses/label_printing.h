#pragma once
// Address labels: eight lines of 31 characters, filled from the card and shown (and, one at
// a time, edited) in a small window before they are printed. A label takes 9 printed lines.
//
// Layout, from line 2 down, each present line taking the next number (line 1 stays empty):
//   "    " Company                       when Company is not blank
//   "    " Addition                      when Addition is not blank
//   "    " or "    z.H. " FirstName Name  when FirstName is not blank ("z.H." unless on line 2)
//   "    " Street
//   empty line, then "    " Town

#include <array>
#include <string>

#include "cardfile/card_record.h"

namespace addresses {

inline constexpr int LabelLineCount = 8;
inline constexpr int LabelWidth = 31;

// The window, framed from column 10, row 10 to column 42, row 19; the lines inside.
inline constexpr int LabelLeft = 10, LabelTop = 10, LabelRight = 42, LabelBottom = 19;

// The eight label lines of a card (index 0 is line 1), without padding.
std::array<std::string, LabelLineCount> LabelLines(const cardfile::CardRecord& card);

// `LabelDialog` on the current card. Batch: show and print. Interactive: edit the lines,
// then print after every "Ja" to "Etikett drucken"; the edits stay out of the card.
void LabelDialog(bool batch);
// `PrintLabel`: the lines of the label window, if the printer is ready.
void PrintLabel();
// `PrintLabels`: a label for every marked card.
void PrintLabels();

}  // namespace addresses
