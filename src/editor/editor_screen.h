#pragma once
// The editor screen: status line (row 1), ruler (row 2), text window (rows 3 to
// ScreenRows - 1) and the info line (last row).

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

inline constexpr std::string_view EditorInfoText =
    "F1:Hilfe  F2:Speichern  F3:Laden  Alt-F3:Pick  F10:Menu    Text:";

void RedrawText();
void ShowLine(int row, int n, std::string_view text);
void ShowCursorLine();
void ShowStatusLine();
void ShowFreeMemory();
void ShowFullStatus();
// The TopLine that shows line n near the middle of the window.
int WindowTopFor(int n);
// The printed page of line n. A driver whose perforation is not smaller than its paper
// length gives no usable page length: every line is then on page 1.
std::uint16_t PageOfLine(int n);
void ScrollDown();
void ScrollUp();
void ToggleLineMode();

// The info line's text for the current file: EditorInfoText and the file-name part.
std::string EditorInfoLine();
// Column 40 of row 1: the pending prefix ("^K", "^O", "^Q") or two blanks.
void ShowPrefix(std::string_view prefix);

}  // namespace editor
