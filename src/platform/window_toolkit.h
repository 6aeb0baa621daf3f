#pragma once
// The screen-window toolkit the dialogs are built on: framed windows with titles and
// shadows that save and restore what they cover (30 deep), whole screens saved in
// numbered slots, text and attribute writes, frames, and padding helpers.
// All positions are absolute screen positions (1-based).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/cell_screen.h"

namespace platform {

inline constexpr int MaxWindows = 30;
inline constexpr int ScreenSlots = 10;

enum ToolkitError { EmptySlotReleased = 3, TooManyWindows = 4, OutOfMemory = 5, NoWindowOpen = 6 };

struct WindowSpec {
  int left = 1, top = 1, right = 80, bottom = 25;
  int foreground = 15, background = 1;
  int frame = 1;            // 0 none, 1 single, 2 double, 3 single top/double sides, 4 double top/single sides
  std::string title;        // CP437; "M/" centred, "R/" right-aligned, cut to 40 characters
  bool shadow = true;
};

// Saves the region under the window and its shadow (two columns wider, one row taller),
// the cursor position and shape; draws frame, title and shadow; clears the inside.
void OpenWindow(const WindowSpec& windowSpec);
// Restores exactly what the top window covered, and the cursor.
void CloseWindow();
int OpenWindowCount();
// Inside of the current window (the whole screen when none is open).
struct Bounds { int left, top, right, bottom; };
Bounds CurrentWindowInside();

// Saved whole screens (80 x 50 cells each).
void SaveScreen(int slot);
void RestoreScreen(int slot);
void ReleaseScreen(int slot);   // error 3 when the slot is empty
// Copy a rectangle of a saved slot to another screen position.
void CopyFromSlot(int slot, int left, int top, int right, int bottom, int toColumn, int toRow);

void WriteAt(int column, int row, std::uint8_t attr, std::string_view cp437);
void WriteKeepAttr(int column, int row, std::string_view cp437);
void SetAttributes(int column, int row, int count, std::uint8_t attr);
std::uint8_t CharAt(int column, int row);
std::uint8_t AttrAt(int column, int row);
void DrawFrame(int left, int top, int right, int bottom, int style, std::uint8_t attr);
void ClearRect(int left, int top, int right, int bottom, std::uint8_t attr);

// Padding to a width (cut when longer: PadRight/PadCentre keep the left part).
std::string PadRight(std::string_view text, int width);   // text, then blanks
std::string PadLeft(std::string_view text, int width);    // blanks, then text
std::string PadCentre(std::string_view text, int width);
std::string NumberText(long value, int width);            // right-aligned, wider when needed

// Adapter facts: colour or monochrome, EGA/VGA (the 43/50-row mode), rows in use.
bool IsColourDisplay();
bool IsEgaVga();
int ScreenRows();
// Switch the row mode: 25, or the largest of 43/50 the terminal has. Returns the rows now in use.
int SetScreenRows(int rows);

void GotoXY(int column, int row);
int CursorColumn();
int CursorRow();
void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();

// A toolkit failure: "WinTTT Error: N" on standard output, 5 seconds, exit code 203.
// Tests replace the handler (it must not return).
[[noreturn]] void ToolkitFailure(int error);
void SetToolkitFailureHandler(std::function<void(int)> handler);

// Forget all windows and slots (a fresh start for tests).
void ResetWindowToolkit();

}  // namespace platform
