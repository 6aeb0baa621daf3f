#pragma once
// The small multi-line editor for blocks of fixed-width lines (card form blocks, the label,
// and every plain text field as a one-line area). One shared instance; the memo commands
// plug in through its key and redraw hooks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

inline constexpr int TextAreaMaxLines = 25;
inline constexpr int TextAreaLineLength = 100;

struct TextAreaOptions {
  bool wordWrap = false;
  bool enterEnds = false;        // Enter on the last row ends editing
  bool edgeLeave = false;        // up in row 1 gives DialogExit 2, down in the last row 3
  bool overwrite = false;        // toggled by Ins
  bool startOnLastRow = false;   // when the previous dialog was left backwards
  bool perLineWidths = false;    // each row its own width, the view scrolls sideways
};

// The record the area is bound to: consecutive length-prefixed strings of `width` characters.
struct TextAreaBinding {
  std::uint8_t* record = nullptr;
  int width = 0;
  int total = 0;
};

// Key hook: command code, cursor column and row (area coordinates from 1).
using TextAreaKeyHook = std::function<void(std::uint8_t code, int column, int row)>;
using TextAreaPageHook = std::function<bool()>;

// Codes the area sends to the key hook for the shift selection.
inline constexpr std::uint8_t HookHelp = 255, HookSelectOff = 163, HookSelectBegin = 176,
                              HookSelectEnd = 146, HookPaste = 165, HookEnd = 0;

class TextArea {
 public:
  TextArea();

  // Everything below is the editor state that a nested use saves and restores.
  int left = 1, top = 1, width = 1, height = 1;
  int foreground = 0, background = 7;
  std::array<std::string, TextAreaMaxLines + 1> lines;   // lines[1..25]
  TextAreaOptions options;
  std::array<int, TextAreaMaxLines + 1> lineWidths{};    // with perLineWidths
  int firstVisibleColumn = 1;
  int cursorColumn = 1, cursorRow = 1;
  bool editing = false;
  bool selecting = false;          // a shift selection move is running
  TextAreaBinding binding;

  // Hooks (not part of the saved state).
  TextAreaKeyHook keyHook;
  std::function<void()> redrawHook;   // default: DrawTextArea
  TextAreaPageHook pgUpHook, pgDnHook, ctrlPgUpHook, ctrlPgDnHook, f8Hook;
  // The key reader reports no shift state; where the terminal can tell, this answers the
  // keypad digit ('2', '8', '4', '6', '0') of a key typed with Shift held, otherwise 0.
  std::function<char(std::uint8_t key)> shiftedKeypad;

  // Width of a row: its own with per-line widths, the area width otherwise.
  int RowWidth(int row) const;
};

TextArea& TheTextArea();
// Fresh area, options and hooks (tests).
void ResetTextArea();

void SetTextArea(int left, int top, int right, int bottom, int foreground, int background);
void ClearTextArea();
// Copies the stored lines (length byte and w characters each) into lines 1 onwards and
// binds the area to the record. Lines beyond them are emptied.
void LoadTextArea(std::uint8_t* record, int w, int total);
// Writes the lines back, each with length w, blank-padded.
void StoreTextArea(std::uint8_t* record, int w, int total);
// The edit loop; sets DialogExit.
void RunTextArea();
// Nested use: the state is kept on a stack.
void SaveTextAreaState();
void RestoreTextAreaState();
// Sets ExitWhenFull and remembers the old value; RestoreExitWhenFull puts it back.
void SetExitWhenFull(bool flag);
void RestoreExitWhenFull();

// Draws all rows of the area in its colours (the default redraw).
void DrawTextArea();
// Calls the redraw hook, or DrawTextArea when none is set.
void RedrawTextArea();

}  // namespace ui
