#pragma once
// The configurable colours of the dialogs. Start values are those of the dialog framework
// itself (what Vardun shows); Tavrin's start-up replaces them from its configuration.

#include <functional>

namespace ui {

struct DialogColours {
  int dialogForeground = 15, dialogBackground = 3;  // boxes, prompts, input line, plain box
  int infoForeground = 0, infoBackground = 7;       // the info line
  int fieldForeground = 0, fieldBackground = 7;     // the field of the input line
  int barForeground = 0, barBackground = 7;         // the search bar
  int hotLetter = 4;                                // hot letters in every bar
  int selectedForeground = 15, selectedBackground = 0;
  bool shadow = true;
};

DialogColours& Colours();
void ResetDialogColours();

// Gives all shared instances the configured colours again; on a monochrome display every
// dialog becomes black on light grey.
void ApplyDialogColours();
// Shadow on or off for all shared boxes, bars and the other dialog windows.
void SetDialogShadow(bool on);
bool DialogShadow();

// Other dialog windows (menus, help viewer, ASCII table ...) that follow these settings
// register here; the hook runs after ApplyDialogColours and SetDialogShadow.
int AddDialogColourHook(std::function<void()> hook);
void RemoveDialogColourHook(int id);

}  // namespace ui
