#pragma once
// The ASCII table: all 256 characters of code page 437 in a framed 8 x 8 grid, a page of
// 64 at a time, picked with the cursor keys or the mouse (which works as cursor keys here).

#include <cstdint>

namespace ui {

class AsciiTable {
 public:
  // The column is limited to 62 and the row to 7.
  AsciiTable(int column = 56, int row = 4);

  int column, row;
  int gridForeground = 15, gridBackground = 3;
  int frameForeground = 15, frameBackground = 3;
  int markerForeground = 4, markerBackground = 3;
  bool shadow = true;

  // Takes the dialog colours (and the menus' hot-letter colour for the marker).
  void ApplyColours();
};

struct AsciiTableState {
  int pageStart = 0;          // first code of the page shown last, a multiple of 8
  std::uint8_t current = 0;   // the code chosen or shown last
  bool busy = false;
};

AsciiTableState& AsciiTables();
void ResetAsciiTableState();
AsciiTable& SharedAsciiTable();
// The marker in the configured highlight colour (instead of the dialogs' hot letter).
void SetAsciiMarkerColour(int foreground);

// True with the chosen character; false (character unchanged) when cancelled or when the
// table is already open.
bool PickAsciiChar(std::uint8_t& character, AsciiTable& table = SharedAsciiTable());

// Ctrl-A in a text area or plain field: the table under its info line; 0 when cancelled.
std::uint8_t AsciiTableHook();

// Ctrl-F5 in the editor: the table opened on current; returns the character chosen (current
// when cancelled), 255 given as a blank.
std::uint8_t ChooseAsciiChar(std::uint8_t current);

}  // namespace ui
