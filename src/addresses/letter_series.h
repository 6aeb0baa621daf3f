#pragma once
// Serial letters. The letter text is first written to "MAIL.$$$"; every letter is filled
// in, printed, and the text read back from "MAIL.$$$" before the next one, so the editor
// holds the template again, unchanged and under its own name, when the series ends.
// "MAIL.$$$" and its backup "MAIL.BAK" are removed when the program ends.
//
// Card letters go to every marked card of the card database, in access-code order; they
// open the database themselves (nothing is created) and close it again. Data-file letters
// are printed until the data file is used up, each "&&" taking the next data line.
//
// When "MAIL.$$$" cannot be written no letter is printed, and when it cannot be read back
// the series stops there: the template would otherwise be lost to a filled letter.

#include <string_view>

namespace addresses {

inline constexpr int DataFileMaskLength = 60;

// `DefineDataFile`: the input line "Name der Daten-Datei:" for the data file name.
void DefineDataFile();
// `PrintCardLetters`: one letter for each marked card.
void PrintCardLetters();
// `PrintDataFileLetters`: letters from the data file.
void PrintDataFileLetters();

}  // namespace addresses
