#pragma once
// The one-row info line at the bottom of the screen, with a stack of saved rows.

#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_screen.h"

namespace ui {

inline constexpr int MaxInfoPushes = 5;

class InfoLine {
 public:
  int row = 25, column = 1, width = 80;
  int foreground = 0, background = 7;
  std::string defaultText;

  struct SavedRow {
    int row = 0;
    platform::Cell cells[platform::ScreenColumns];
  };
  std::vector<SavedRow> saved;

  // The text as it is written: cut to its middle part or centred with blanks.
  std::string Fitted(std::string_view text) const;
};

InfoLine& TheInfoLine();

// Writes text centred (the default text when empty); no saving.
void ShowInfo(std::string_view text, InfoLine& line = TheInfoLine());
// Saves the row (at most 5 levels; more are ignored) and writes text.
void PushInfo(std::string_view text, InfoLine& line = TheInfoLine());
// Restores the row saved last; nothing when none is saved.
void PopInfo(InfoLine& line = TheInfoLine());
// "Mit einer [Taste] bestätigen" until a key or mouse button.
void ConfirmWithKey(InfoLine& line = TheInfoLine());
void SetInfoDefault(std::string_view text);
// Moves the info line to the last screen row (after the row mode changed).
void MoveInfoLineToBottom(InfoLine& line = TheInfoLine());

}  // namespace ui
