/*
 * Holds the one state object that the letter commands share and routes their messages, questions
 * and printing to a replacement installed in it, or else to the ui and the print engine.
 */
#include "addresses/letter_state.h"

#include "printing/print_engine.h"
#include "ui/info_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"

namespace addresses {

LetterState& Letters() {
  static LetterState state;
  return state;
}

// The replaced seams go too, so the real dialogs answer again afterwards.
void ResetLetters() { Letters() = LetterState{}; }

void LetterMessage(std::string_view text) {
  if (Letters().showMessage)
    Letters().showMessage(text);
  else
    ui::ShowMessage(text);
}

int LetterYesNoBack(std::string_view text) {
  return Letters().askYesNoBack ? Letters().askYesNoBack(text) : ui::AskYesNoBack(text);
}

void LetterInfo(std::string_view text) {
  if (Letters().showInfo)
    Letters().showInfo(text);
  else
    ui::ShowInfo(text);
}

bool PrintLetterText() { return Letters().printText ? Letters().printText() : printing::PrintText(false); }

}  // namespace addresses
