#pragma once
// State shared by every dialog: how the last one ended, and the close marks of the open
// boxes (a click on the middle cell of the topmost one counts as ESC).

#include <cstdint>
#include <vector>

namespace ui {

// How the last dialog, field or text area ended.
enum : std::uint8_t { ExitConfirmed = 0, ExitCancelled = 1, ExitBack = 2, ExitForward = 3 };

struct CloseMarkPlace {
  int column = 0, row = 0;   // the middle cell of "┤■├"
};

struct DialogState {
  std::uint8_t dialogExit = ExitConfirmed;
  std::vector<CloseMarkPlace> closeMarks;   // of the open boxes, topmost last
  bool barLeftDownwards = false;            // the last choice bar was left with cursor down
};

DialogState& Dialogs();
// Fresh state (tests).
void ResetDialogState();

std::uint8_t& DialogExit();

// Creates the shared instances (info line, prompts, message box, disk error box, input
// line, plain box, search bar) with their default colours and installs the Ctrl-Alt-Del
// notice. Call once at start-up, after the platform layer.
void InitDialogs();

// The close mark "┤■├" with its left cell at (column, row); drawn only when a mouse is present.
// Returns true when it was drawn (and registered as the topmost close mark).
bool DrawCloseMark(int column, int row, std::uint8_t attr);
void PushCloseMark(int middleColumn, int row);
void PopCloseMark();
// True when (column, row) is the middle cell of the topmost close mark.
bool OnCloseMark(int column, int row);

// True while the mouse works as a pointer (clicks tested against cells).
bool PointerMouse();

}  // namespace ui
