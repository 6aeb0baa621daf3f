#pragma once
// The editor's state: cursor, window, margins, modes, file name and screen colours.
// Text columns run 1..140; screen columns 1..80. The two are apart by FirstVisibleColumn:
// use ScreenColumnOf / TextColumnAt rather than adding by hand.

#include <cstdint>
#include <string>

namespace editor {

struct ColourPair {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  std::uint8_t attr() const { return static_cast<std::uint8_t>((background & 15) * 16 + (foreground & 15)); }
};

// Highlighting (marked block, rows of other pages) writes this attribute whatever the colours.
inline constexpr std::uint8_t HighlightAttr = 15;

struct EditorState {
  std::int16_t CursorLine = 1;
  std::int16_t CursorColumn = 10;
  std::int16_t TopLine = 1;
  std::uint8_t FirstVisibleColumn = 1;  // 1, 21, 41 or 61
  std::uint8_t LeftTextMargin = 10;
  std::uint8_t RightTextMargin = 70;
  bool OverwriteMode = false;
  bool JustifyMode = false;
  bool PageDisplay = false;
  bool KeyboardInput = true;
  std::string CurrentFileName = "NONAME.TXT";  // at most 79 characters
  bool QuitRequested = false;
  std::uint8_t ScreenRows = 25;

  ColourPair TextColours{0, 7};
  ColourPair StatusColours{15, 1};
  ColourPair InfoColours{15, 1};

  // The character F5 types and Ctrl-K A fills with.
  std::uint8_t CurrentAsciiChar = 70;
  // The cursor line as it was when the cursor arrived on it (Ctrl-Q L); "\xFF" = nothing saved.
  std::string SavedLine = "\xFF";
  std::int16_t SavedLineNumber = 1;

  // Set by the configuration: start in the 43/50-row mode.
  bool LineModeWanted = false;
};

EditorState& Editor();
// Start values, as before the configuration is read (tests start from here).
void ResetEditorState();

inline constexpr int TextRowFirst = 3;  // screen row of TopLine

// Screen column (1..80 when visible) of a text column, and back.
inline int ScreenColumnOf(int textColumn) { return textColumn - Editor().FirstVisibleColumn + 1; }
inline int TextColumnAt(int screenColumn) { return screenColumn + Editor().FirstVisibleColumn - 1; }
// Screen row of a text line (may lie outside the window).
inline int ScreenRowOf(int line) { return line - Editor().TopLine + TextRowFirst; }
// Text lines shown in the window: ScreenRows - 3.
inline int WindowLines() { return Editor().ScreenRows - 3; }

}  // namespace editor
