#pragma once
// The letter commands' state: the letterhead, the letterhead and data file names, the card
// database of the serial letters with its own card (`MergeCard`), and the dialog seams,
// which are the ui's unless a test replaces them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cardfile/card_database.h"
#include "cardfile/card_record.h"

namespace addresses {

inline constexpr int MaxLetterheadLines = 9;
inline constexpr int MaxLetterFileName = 79;
// The file the letter text is kept in while a series fills and prints it.
inline constexpr std::string_view MailFileName = "MAIL.$$$";

struct LetterState {
  std::array<std::string, MaxLetterheadLines> Letterhead;  // each at most 140 characters
  std::uint8_t LetterheadLineCount = 6;
  std::string LetterheadFileName;  // kept in the configuration
  std::string DataFileName;        // not kept between runs

  // The serial letters' own database descriptors; its card is `MergeCard`.
  cardfile::CardDatabase MergeDatabase;

  std::function<void(std::string_view)> showMessage;  // ui::ShowMessage
  std::function<int(std::string_view)> askYesNoBack;  // ui::AskYesNoBack
  std::function<void(std::string_view)> showInfo;     // ui::ShowInfo
  // Prints the text without asking; false when the user cancelled (printing::PrintText).
  std::function<bool()> printText;
};

LetterState& Letters();
void ResetLetters();

inline cardfile::CardRecord& MergeCard() { return Letters().MergeDatabase.card; }

// The seams, with the ui's behaviour when not replaced.
void LetterMessage(std::string_view text);
int LetterYesNoBack(std::string_view text);
void LetterInfo(std::string_view text);
bool PrintLetterText();

}  // namespace addresses
