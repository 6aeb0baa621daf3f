/*
 * Writes the top of a letter into the editor's text and loads the letterhead for it.
 * LoadLetterhead or ClearLetterhead fills the shared letter state; ComposeLetterTop then copies
 * those lines to fixed places in the text, adds the card's address, the date and a subject word,
 * and redraws once at the end.
 */
#include "addresses/letter_top.h"

#include <algorithm>
#include <string>

#include "addresses/card_module_state.h"
#include "addresses/letter_line_reader.h"
#include "addresses/letter_state.h"
#include "addresses/letter_text.h"
#include "platform/files.h"
#include "ui/file_box.h"

namespace addresses {
namespace {

constexpr int AddressFirstLine = 11;
constexpr int AddressLastLine = 17;
constexpr int DateLine = 19;
constexpr int SubjectLine = 20;
const std::string AddressIndent(9, ' ');
const std::string DateIndent(59, ' ');

std::string WithoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string ChooseLetterheadFile() {
  const LetterText& t = TheLetterText();
  if (t.chooseFile) return t.chooseFile(LetterheadMask);
  return ui::FileBox(LetterheadMask);
}

}  // namespace

void ComposeLetterTop() { ComposeLetterTop(CardModule().current); }

void ComposeLetterTop(const cardfile::CardRecord& card) {
  const LetterState& s = Letters();
  // The count is capped because it indexes Letterhead, which has just nine entries.
  const int headLines = std::min<int>(s.LetterheadLineCount, MaxLetterheadLines);
  for (int n = 1; n <= headLines; ++n) StoreTextLine(n, s.Letterhead[static_cast<std::size_t>(n - 1)]);
  // The address takes between two and five written lines, so all seven are emptied first;
  // otherwise a shorter address would leave remains of the one before.
  for (int n = AddressFirstLine; n <= AddressLastLine; ++n) StoreTextLine(n, "");

  int n = AddressFirstLine;
  if (!IsBlank(card.Company.view())) StoreTextLine(n++, AddressIndent + std::string(card.Company.view()));
  if (!IsBlank(card.Addition.view())) StoreTextLine(n++, AddressIndent + std::string(card.Addition.view()));
  if (!IsBlank(card.FirstName.view())) {
    StoreTextLine(n++, AddressIndent + WithoutTrailingBlanks(card.FirstName.view()) + " " +
                           std::string(card.Name.view()));
  }
  StoreTextLine(n, AddressIndent + std::string(card.Street.view()));
  StoreTextLine(n + 2, AddressIndent + std::string(card.Town.view()));

  StoreTextLine(DateLine, DateIndent + LetterDateText());
  if (IsBlank(TextLine(SubjectLine))) StoreTextLine(SubjectLine, AddressIndent + "Betreff");
  RedrawLetterText();
}

void ClearLetterhead() {
  LetterState& s = Letters();
  for (std::string& line : s.Letterhead) line.clear();
  s.LetterheadLineCount = 6;
}

void LoadLetterhead(bool withFileBox) {
  LetterState& s = Letters();
  std::string path = s.LetterheadFileName;
  if (withFileBox) {
    const std::string chosen = ChooseLetterheadFile();
    // Escape keeps the letterhead and its name (the configuration would keep the marker).
    if (ui::IsEscMarker(chosen) || chosen.empty()) {
      ui::ReturnToStartDirectory();
      return;
    }
    // The box may have gone to another directory: the name keeps where the file is, and
    // the program goes back to where the card database and the letter file live.
    path = platform::FullPath(chosen);
    // The directories must be compared before ReturnToStartDirectory changes back.
    const bool elsewhere = !ui::StartDirectory().empty() && platform::CurrentDirectory() != ui::StartDirectory();
    // The load below uses the full path, whichever name is kept here.
    s.LetterheadFileName = elsewhere && path.size() <= static_cast<std::size_t>(MaxLetterFileName) ? path : chosen;
    ui::ReturnToStartDirectory();
  }
  if (!platform::FileExists(path)) return;
  LineReader file;
  if (!file.Open(path)) return;
  // Only now, with the file open, is the old letterhead given up, so a failed load leaves it as it
  // was.
  for (std::string& line : s.Letterhead) line.assign(LetterLineLength, ' ');
  int count = 0;
  // Lines after the ninth are left unread.
  while (!file.AtEnd() && count < MaxLetterheadLines) {
    std::string line = file.ReadLine();
    if (line.size() > static_cast<std::size_t>(LetterLineLength)) line.resize(LetterLineLength);
    s.Letterhead[static_cast<std::size_t>(count++)] = line;
  }
  s.LetterheadLineCount = static_cast<std::uint8_t>(count);
}

}  // namespace addresses
