#pragma once
// Filling the placeholders of a serial letter in the editor's text.
//
// Card letters: ".NAME", ".VORNAME", ".FIRMA", ".ZUSATZ", ".STRASSE" and ".ORT" (case-
// sensitive, anywhere in a line) become the fields of `MergeCard` without their trailing
// blanks. In each pass over a line the last placeholder of that list that occurs is
// handled, at its first occurrence. Data-file letters: every "&&" becomes the next line of
// the data file, or "Fehler!" once it is used up. A "!" right behind a placeholder is
// removed and has the paragraph re-flowed (Alt-F at that line) after the line is stored;
// then the filling starts again at line 1. A filled line is cut at 140 characters.
//
// What is filled in is data, not template: a name such as ".NAME" or a data line holding
// "&&" is printed as it stands rather than filled again (which would never end, or would
// eat the following data lines). The editor's paragraph mark in a value is dropped.

#include <string>
#include <string_view>

#include "addresses/letter_line_reader.h"
#include "cardfile/card_record.h"

namespace addresses {

inline constexpr std::string_view DataPlaceholder = "&&";
inline constexpr std::string_view DataFileUsedUp = "Fehler!";

// The field a card placeholder stands for, without trailing blanks; empty for another text.
std::string CardFieldFor(std::string_view placeholder, const cardfile::CardRecord& card);

// `FillCardPlaceholders`: the text's placeholders from `MergeCard`; then the text is redrawn.
void FillCardPlaceholders();
void FillCardPlaceholders(const cardfile::CardRecord& card);
// `FillDataFilePlaceholders`: the text's "&&" from the data file, line by line while the
// data file is not used up when a line is started; then the text is redrawn.
void FillDataFilePlaceholders(LineReader& data);

// Whether the text holds a "&&" at all (a series without one would never use the data up).
bool TextHasDataPlaceholder();

}  // namespace addresses
