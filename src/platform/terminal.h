#pragma once
// A backend that makes the cell screen visible and delivers input. The real one drives
// a terminal through ncursesw; the headless one keeps everything in memory for tests.

#include <cstdint>
#include <memory>

#include "platform/cell_screen.h"

namespace platform {

struct InputEvent {
  enum class Kind { Key, Mouse, Resize };
  Kind kind = Kind::Key;
  // Key: one key code of key_codes.h; `plain` is true for a character typed on a
  // character key (code 32 or more), false for control codes, extended keys, mouse.
  std::uint8_t key = 0;
  bool plain = false;
  // Key: the extended scan code (0 for a character) when the terminal reported an
  // extended key whose code does not fit a byte (F11, F12, Alt-9, Alt-0 ...).
  int scanCode = 0;
  // Mouse: the pointer cell and the buttons held after this event.
  int column = 0, row = 0;
  bool left = false, right = false;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Show the cells, the cursor (position and shape) and the mouse pointer.
  virtual void present(const CellScreen& screen) = 0;
  // Wait up to timeoutMs (0: do not wait) for the next input; false when none came.
  virtual bool waitInput(int timeoutMs, InputEvent& event) = 0;
  virtual void beep() = 0;
  // The largest row mode (25, 43 or 50) the terminal can show at its current size.
  virtual int availableRows() const = 0;
  virtual bool hasMouse() const = 0;
  virtual bool hasColour() const = 0;
  // Change a colour of the 16-colour palette (RGB on the 0..63 scale); false when the
  // terminal cannot.
  virtual bool setPaletteColour(int colour, int red, int green, int blue) = 0;
  virtual void resetPalette() = 0;
  // Give the terminal back (at the end, or before running a command) and take it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  // Milliseconds of a steady clock: real time here, a virtual clock in the headless
  // terminal (it advances by the waits), so that tests of timed behaviour never sleep.
  virtual std::int64_t nowMs() const;
  // True when MovePointer really moves the pointer the terminal reports (the headless
  // terminal); a real terminal reports the pointer of the user's mouse, which cannot be moved.
  virtual bool canWarpPointer() const { return false; }
};

// The backend in use. Until one is installed a headless terminal stands in.
Terminal& ActiveTerminal();
void InstallTerminal(std::unique_ptr<Terminal> terminal);

}  // namespace platform
