/*
 * Asks a question in a text box and returns the number of the answer picked on the bar below it.
 */
#include "ui/prompt_box.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "ui/dialog_state.h"

namespace ui {

PromptBox::PromptBox(std::string_view items) : bar(items) {
  indent = 1;
  centre = true;
  bar.centre = true;
  bar.gap = 2;
}

int PromptBox::LayoutHeight() const { return LineCount() + 2; }
// Wide enough for the bar as well, so a short question still frames its answers.
int PromptBox::LayoutWidth() const { return std::max(LongestLine() + 2 * indent, bar.Width()); }

PromptBox& YesNoBackPrompt() {
  static PromptBox box("Ja/Nein/Zur\x81" "ck [ESC]/");
  return box;
}

PromptBox& YesNoPrompt() {
  static PromptBox box("Ja/Nein/");
  return box;
}

int AskChoice(std::string_view text, PromptBox& box) {
  if (!text.empty()) SetBoxLine(box, 0, text);
  box.Show();
  // Read after Show, when the box has its final place.
  box.bar.row = box.y2 - 1;
  if (!box.bar.centre) box.bar.column = box.x1 + 1;
  int answer = RunChoiceBar(box.bar);
  platform::Delay(50);
  box.Close();
  return answer;
}

int AskYesNoBack(std::string_view text) {
  PromptBox& box = YesNoBackPrompt();
  // The box is static; each question starts on Ja again.
  box.bar.selected = 1;
  int answer = AskChoice(text, box);
  // Leaving counts as answer 3 whatever was highlighted, and answer 3 sets the cancel mark, so
  // callers may test either.
  if (DialogExit() == ExitCancelled) answer = 3;
  if (answer == 3) DialogExit() = ExitCancelled;
  return answer;
}

}  // namespace ui
