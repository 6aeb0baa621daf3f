#pragma once
// One input step of a dialog: a key code, or, while the mouse works as a pointer, a click
// on a screen cell. Without the pointer mouse every input comes from ReadKeyCode (its
// mouse emulation included).

#include <cstdint>

namespace ui {

struct DialogInput {
  enum class Kind { Key, LeftClick, RightClick };
  Kind kind = Kind::Key;
  std::uint8_t key = 0;
  int column = 0, row = 0;
};

DialogInput ReadDialogInput();

}  // namespace ui
