// Finding cards by access code or by a word in their address or remarks lines.

#include "addresses/card_search.h"

#include <array>
#include <string>

#include "addresses/card_form.h"
#include "addresses/card_lookup.h"
#include "addresses/card_marks.h"
#include "addresses/card_module_state.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/choice_bar.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/input_line.h"
#include "ui/message_box.h"

namespace addresses {

namespace {

constexpr std::uint8_t HighlightAttr = platform::MakeAttr(15, 0);

// This order is the field numbering, Name being 1 and Town 6, and HighlightMatch derives the form
// row from it.
std::array<std::string_view, 6> AddressLines(const CardRecord& card) {
  return {card.Name.view(), card.FirstName.view(), card.Company.view(),
          card.Addition.view(), card.Street.view(), card.Town.view()};
}

std::array<std::string_view, 3> RemarksLines(const CardRecord& card) {
  return {card.Remarks1.view(), card.Remarks2.view(), card.Remarks3.view()};
}

std::string_view FieldText(const CardRecord& card, SearchFields fields, int field) {
  if (fields == SearchFields::Address) return AddressLines(card)[static_cast<std::size_t>(field - 1)];
  return RemarksLines(card)[static_cast<std::size_t>(field - 1)];
}

// Writes the matched part of the field, as stored, over the form in the highlight colours.
void HighlightMatch(const CardRecord& card, SearchFields fields, const FieldMatch& match, std::size_t length) {
  const std::string_view text = FieldText(card, fields, match.field);
  const std::size_t from = static_cast<std::size_t>(match.position - 1);
  // The position was found in the capitalised copy, so the start is held within the stored text;
  // substr would throw beyond its end.
  const std::string_view part = text.substr(std::min(from, text.size()), length);
  // A match in Company (field 3) at position 5 is written from column 45 in row 10; one in
  // Remarks2 at position 1 from column 23 in row 20.
  if (fields == SearchFields::Address)
    platform::WriteAt(40 + match.position, 7 + match.field, HighlightAttr, part);
  else
    platform::WriteAt(22 + match.position, 18 + match.field, HighlightAttr, part);
}

// "Weitersuchen/Abbrechen/" on the search bar; false when the search is to end.
bool GoOn() {
  ui::ChoiceBar& bar = ui::SearchBar();
  // The search bar is shared, so its whole state is copied here and put back after the choice.
  const ui::ChoiceBar kept = bar;
  bar.SetItems("Weitersuchen/Abbrechen/");
  bar.row = platform::ScreenRows();
  bar.selected = 1;
  const int choice = ui::RunChoiceBar(bar);
  const bool cancelled = ui::DialogExit() == ui::ExitCancelled;
  bar = kept;
  return !(cancelled || choice == 2);
}

}  // namespace

FieldMatch MatchCard(const CardRecord& card, SearchFields fields, std::string_view word) {
  // find would report an empty word at index 0 of the first field, and every card would match.
  if (word.empty()) return {};
  const std::string wanted = platform::UpperCaseGerman(word);
  // Must agree with the array lengths in AddressLines and RemarksLines, because FieldText indexes
  // them unchecked.
  const int count = fields == SearchFields::Address ? 6 : 3;
  for (int field = 1; field <= count; ++field) {
    const std::string text = platform::UpperCaseGerman(FieldText(card, fields, field));
    const std::size_t at = text.find(wanted);
    // find counts from 0, positions from 1: "BERG" in "HEIDELBERG" is found at 6 and gives
    // position 7.
    if (at != std::string::npos) return {field, static_cast<int>(at) + 1};
  }
  return {};
}

void FindByAccessCode() {
  CardRecord& current = CardModule().current;
  const CardRecord kept = current;
  current.AccessCode.assign("");
  ui::ShowInfo("Geben Sie den gesuchten Zugriffscode ein!");
  std::string code = ui::AskLine("Zugriffscode", std::string(37, 'X'));
  if (ui::DialogExit() == ui::ExitCancelled) {
    current = kept;
    return;
  }
  code.resize(std::min<std::size_t>(code.size(), 37));
  current.AccessCode.assign(code);
  if (!ExactLookup(current, code)) {
    current = kept;
    // The failed lookup may have moved the index, so the old card is looked up again to bring the
    // position back to it.
    ExactLookup(current, current.AccessCode.view());
    ui::ShowMessage("Zugriffscode nicht vorhanden!");
  }
  ShowCurrentCard();
}

// Walks all cards in key order, using the current card as its working record. With marking set it
// marks each match without stopping; otherwise it shows the match and asks whether to go on.
void SearchCards(SearchFields fields, bool marking) {
  CardModuleState& m = CardModule();
  CardRecord& current = m.current;
  CardRecord kept = current;
  current.AccessCode.assign("");
  // Without this the first StepForward would go on from the current card and miss those before it.
  ResetPosition();

  // A reference, so the word typed below is remembered separately for address and remarks
  // searches.
  std::string& remembered = fields == SearchFields::Address ? m.AddressSearchWord : m.RemarksSearchWord;
  platform::SetCursorShape(platform::CursorShape::Underline);
  ui::ShowInfo("Geben Sie das Suchwort ein");
  std::string word = remembered;
  ui::InputLine(fields == SearchFields::Address ? "Name/Stra\xE1""e/Ort" : "Bemerkung", std::string(35, 'X'), word, 35);
  // Stored before the cancel test, so whatever the input line leaves in word is offered next time,
  // even after a cancel.
  remembered = word;
  platform::SetCursorShape(platform::CursorShape::Hidden);

  if (ui::DialogExit() != ui::ExitCancelled) {
    bool last = false;
    for (;;) {
      ui::ShowInfo("Suche nach Wort...       [ESC] = Abbruch");
      // Escape only sets the flag: one more card is still read and handled before the loop ends.
      // Any other key pressed meanwhile is swallowed.
      if (platform::KeyPressed() && platform::ReadKeyCode() == platform::keys::Escape) last = true;
      if (!StepForward(current)) {
        if (!marking) {
          ui::ShowInfo("");
          ui::ShowMessage("Keine (weiteren) Karten gefunden!");
        }
        break;
      }
      const FieldMatch match = MatchCard(current, fields, word);
      if (match.field != 0) {
        if (marking) {
          MarkCard(current);
        } else {
          ShowCurrentCard();
          // A shown match becomes the card to return to, so the search ends on the last one shown;
          // a marking run ends on the card it started from.
          kept = current;
          HighlightMatch(current, fields, match, word.size());
          if (!GoOn()) break;
        }
      }
      if (last) break;
    }
  }
  current = kept;
  // The walk has moved the index, so it is positioned again from the kept card's code.
  LookupFrom(current, kept.AccessCode.view());
  ShowCurrentCard();
}

}  // namespace addresses
