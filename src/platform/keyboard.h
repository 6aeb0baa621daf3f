#pragma once
// The key reader: keyboard, keyboard macros and the mouse merged into one stream of
// 8-bit key codes, with the global key hooks, the idle screen saver and the
// Ctrl-Alt-Del (here: SIGINT/SIGQUIT) lock. Tick hooks (the clock) run while it waits.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct KeyboardState {
  // Keyboard macros: 10 slots of up to 65 key codes each.
  std::array<std::string, 10> macros;
  bool macrosEnabled = false;
  int activeMacro = -1;        // slot being replayed, -1 when none
  std::size_t replayPosition = 0;

  // Hooks, each optional.
  std::vector<std::uint8_t> filterKeys;                 // swallowed and reported to filterHook
  std::function<void(std::uint8_t)> filterHook;
  std::function<std::uint8_t()> ctrlAHook;              // the ASCII table; 0 when cancelled
  bool ctrlAActive = false;                             // only while a text area is edited
  std::function<std::uint8_t()> ctrlSHook;              // special characters; default returns 19
  std::function<void()> ctrlF6Hook;
  std::function<void()> ctrlAltDelHook;                 // default: a short tone

  // Screen saver.
  bool screenSaverEnabled = false;
  int screenSaverIdleSeconds = 300;

  bool lastKeyPlain = false;
  double lastInputSeconds = 0;   // seconds since midnight of the last input
};

KeyboardState& Keyboard();
void ResetKeyboard();  // defaults as at program start (tests start from here)

// Waits for and returns the next key code.
std::uint8_t ReadKeyCode();
// Whether the last key of ReadKeyCode came from a character key.
bool LastKeyWasPlain();
// Waits until a key is pressed or a mouse button is reported; reads the key if it was one.
void WaitKeyOrClick();
// True when a key is waiting (does not read it).
bool KeyPressed();
void FlushKeyboard();

// Run the screen saver now (as Ctrl-X does when it is enabled).
void RunScreenSaver();

// Functions run while the key reader waits (at least every 100 ms), such as the clock.
using TickHook = std::function<void()>;
int AddTickHook(TickHook hook);
void RemoveTickHook(int id);

// Show the screen now (the key reader does it before it waits).
void PresentScreen();
// Wait, keeping the screen shown and tick hooks running; input stays queued.
void Delay(int milliseconds);

}  // namespace platform
