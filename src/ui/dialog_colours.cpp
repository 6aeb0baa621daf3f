/*
 * Keeps one set of dialog colours and copies it into the shared dialog objects. Changing the set
 * through Colours() shows nowhere until ApplyDialogColours pushes the values out, whereas
 * SetDialogShadow stores and pushes its one value itself. Both finish by running the registered
 * hooks, so windows outside this group can fetch the new settings then.
 */
#include "ui/dialog_colours.h"

#include <map>

#include "platform/window_toolkit.h"
#include "ui/choice_bar.h"
#include "ui/info_line.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"

namespace ui {

namespace {

struct ColourModule {
  DialogColours colours;
  std::map<int, std::function<void()>> hooks;
  int nextHook = 1;
};

ColourModule& Module() {
  static ColourModule module;
  return module;
}

// The map is ordered by id, so hooks run in the order they were added. A hook that an earlier one
// removes still runs in this round, because the loop walks the copy.
void RunHooks() {
  // Copy first: a hook may register or remove hooks.
  auto hooks = Module().hooks;
  for (auto& [id, hook] : hooks)
    if (hook) hook();
}

void ColourBox(TextBox& box, int foreground, int background, bool shadow) {
  box.foreground = foreground;
  box.background = background;
  box.shadow = shadow;
}

void ColourPromptBar(ChoiceBar& bar, const DialogColours& c, int foreground, int background) {
  bar.foreground = foreground;
  bar.background = background;
  bar.hotColour = c.hotLetter;
  bar.selectedForeground = c.selectedForeground;
  bar.selectedBackground = c.selectedBackground;
}

}  // namespace

DialogColours& Colours() { return Module().colours; }

void ResetDialogColours() { Module().colours = DialogColours{}; }

bool DialogShadow() { return Module().colours.shadow; }

void ApplyDialogColours() {
  DialogColours c = Module().colours;
  // Only the local copy is changed, so the configured colours survive for a later call. The hot
  // letter and selection colours stay as configured even here.
  if (!platform::IsColourDisplay()) {
    c.dialogForeground = c.infoForeground = c.fieldForeground = c.barForeground = 0;
    c.dialogBackground = c.infoBackground = c.fieldBackground = c.barBackground = 7;
  }
  InfoLine& info = TheInfoLine();
  info.foreground = c.infoForeground;
  info.background = c.infoBackground;

  for (PromptBox* prompt : {&YesNoBackPrompt(), &YesNoPrompt()}) {
    ColourBox(*prompt, c.dialogForeground, c.dialogBackground, c.shadow);
    ColourPromptBar(prompt->bar, c, c.dialogForeground, c.dialogBackground);
  }
  ColourBox(GeneralMessageBox(), c.dialogForeground, c.dialogBackground, c.shadow);
  ColourBox(DiskErrorBox(), c.dialogForeground, c.dialogBackground, c.shadow);
  InputLineBox& input = TheInputLine();
  ColourBox(input, c.dialogForeground, c.dialogBackground, c.shadow);
  input.fieldForeground = c.fieldForeground;
  input.fieldBackground = c.fieldBackground;
  ColourBox(PlainBox(), c.dialogForeground, c.dialogBackground, c.shadow);
  ColourPromptBar(SearchBar(), c, c.barForeground, c.barBackground);
  RunHooks();
}

void SetDialogShadow(bool on) {
  Module().colours.shadow = on;
  for (TextBox* box : std::initializer_list<TextBox*>{&YesNoBackPrompt(), &YesNoPrompt(), &GeneralMessageBox(),
                                                      &DiskErrorBox(), &TheInputLine(), &PlainBox()})
    box->shadow = on;
  RunHooks();
}

// Ids count up from 1 and are not reused after a removal, so an old id cannot hit a later hook.
int AddDialogColourHook(std::function<void()> hook) {
  int id = Module().nextHook++;
  Module().hooks[id] = std::move(hook);
  return id;
}

void RemoveDialogColourHook(int id) { Module().hooks.erase(id); }

}  // namespace ui
