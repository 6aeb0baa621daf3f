#pragma once
// The editor proper: the loop that keeps the cursor in the window, reads a key (or the
// next byte of a text module), carries out its command or types it, until the editor is
// left (key 255: ESC, F10, right mouse button, Ctrl-K D, Alt-X).

#include <cstdint>
#include <string_view>

namespace editor {

inline constexpr std::uint8_t LeaveEditorKey = 255;

void EditText();
// One pass of the loop body (tests drive the loop pass by pass); returns the key handled.
std::uint8_t EditorPass();

struct EditorKey {
  std::uint8_t key = 0;
  bool plain = false;
};
EditorKey ReadEditorKey();
// Runs the command of the key. Afterwards the key is 0, except 255 (leave the editor)
// and the character a command wants typed (Ctrl-U, F5). A plain key is left alone.
void DispatchKey(std::uint8_t& key, bool plainKey);
std::uint8_t ReadPrefixKey(std::string_view prefix);

// Keeps the cursor in columns 1..140, lines 1..9999 and picks the visible column range.
void ClampCursor();

}  // namespace editor
