#pragma once
// The special-character picker (Ctrl-S): 38 accented and national characters of code
// page 437 in a 19 x 2 grid; the key reader returns the chosen one as if it was typed.

#include <array>
#include <cstdint>

namespace ui {

inline constexpr int SpecialCharColumns = 19;
// Column i, row j holds entry 2 * i + j.
extern const std::array<std::uint8_t, 38> SpecialCharTable;

struct SpecialCharState {
  int column = 0, row = 0;   // the picker reopens on the last choice
  bool busy = false;
};

SpecialCharState& SpecialChars();
void ResetSpecialCharState();

// The chosen character, or 0 after Escape or when the picker is already open.
std::uint8_t PickSpecialChar();
// Makes Ctrl-S open the picker.
void InstallCharPicker();

}  // namespace ui
