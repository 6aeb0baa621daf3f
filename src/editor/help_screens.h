#pragma once
// The two help screens of F1 in the editor (editing commands, block and printer commands).

#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace editor {

struct HelpScreensState {
  // Black on cyan on a colour display, light grey on black otherwise; the configuration
  // file gives them its dialog colours.
  ColourPair colours{0, 3};
};

HelpScreensState& HelpScreens();
void ResetHelpScreens();
// Start-up: the colours for the kind of display.
void InitHelpScreenColours();

// The 19 rows of help screen 1 or 2, in code page 437.
const std::vector<std::string>& HelpScreenRows(int screen);

// F1 in the editor: screen 1, a key, screen 2, a key, back to the text.
void ShowHelpScreens();

}  // namespace editor
