#pragma once
// Search (Ctrl-Q F, Ctrl-L) and replace (Ctrl-Q A). Both look at whole lines of 140
// characters, from column 1; search and replace keep their own words and options, so a
// replacement does not change what Ctrl-L looks for.
//
// Options (capitals): G start at line 1 (removed from the search options once used),
// U compare without regard to case (umlauts included), N replace without asking.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace editor {

inline constexpr int MaxSearchWord = 50;
inline constexpr int MaxOptions = 4;

struct SearchState {
  std::string SearchWord;         // at most 50 characters
  std::string SearchOptions;      // at most 4
  std::string ReplaceSearchWord;  // at most 50
  std::string ReplaceWord;        // at most 50
  std::string ReplaceOptions;     // at most 4
  // Reads the answer to "Wort ersetzen?" with the cursor on the occurrence; the editor's
  // key reader unless replaced.
  std::function<std::uint8_t()> readAnswerKey;
};

SearchState& Search();
void ResetSearchState();

// a-z to A-Z and ä ö ü to Ä Ö Ü; ß and everything else stays.
std::string UpperCaseText(std::string_view s);
// Column (from 1) of the first occurrence of word in line, 0 when there is none; an empty
// word is never found. With ignoreCase both are compared in capitals.
int FindInLine(std::string_view line, std::string_view word, bool ignoreCase);

// Runs the dialogs when ask is set, then searches from the cursor line on.
void SearchText(bool ask);
// Ctrl-Q F and the menu's "wort suchen".
void SearchCommand();
// Ctrl-L.
void SearchAgain();
// Ctrl-Q A and the menu's "wort ersetzen".
void ReplaceText();

// What the user says to one occurrence.
enum class ReplaceAnswer { Replace, Skip, Stop };
// The replacement walk over lines first..LineCount; ask is called for each occurrence
// unless replaceAll is set. Returns the number of replacements. A replacement that would
// push text beyond column 140 is not made (text is never lost to a replacement): it is
// passed over like a declined one and counted in tooLong.
int ReplaceOccurrences(int first, std::string_view word, std::string_view replacement,
                       bool ignoreCase, bool replaceAll,
                       const std::function<ReplaceAnswer(int line, int column)>& ask,
                       int* tooLong = nullptr);

}  // namespace editor
