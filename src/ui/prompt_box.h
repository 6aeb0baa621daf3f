#pragma once
// Prompt boxes: a text box with a choice bar in its last inner row.

#include <string_view>

#include "ui/choice_bar.h"
#include "ui/message_box.h"

namespace ui {

class PromptBox : public TextBox {
 public:
  explicit PromptBox(std::string_view items = "Ja/Nein/");
  int LayoutHeight() const override;
  int LayoutWidth() const override;
  ChoiceBar bar;
};

PromptBox& YesNoBackPrompt();
PromptBox& YesNoPrompt();

// 1 Ja, 2 Nein, 3 Zurück; leaving with ESC, right button, F10 or the close mark answers 3;
// the answer 3 sets DialogExit to 1.
int AskYesNoBack(std::string_view text);
// With a text, it becomes the only line; returns the selected item.
int AskChoice(std::string_view text, PromptBox& box);

}  // namespace ui
