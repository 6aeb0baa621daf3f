#pragma once
// The memo commands of the text area (card form blocks, the label, every plain text field):
// a rectangular block with copy, move, blank, frame, save and load, the block menu (Ctrl-K),
// date and time, centring, reformatting and justifying a line, a help box, and the drawing
// of the area with the block highlighted. They plug into the one shared TextArea through
// its key hook (MemoKeyHook) and its redraw hook (MemoRedraw).
//
// Block corners are area coordinates from 1 (line columns, not screen columns); a left
// column of 0 means no block.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace addresses {

inline constexpr int MemoClipboardLines = 26;

struct MemoState {
  int blockLeft = 0, blockRight = 0, blockTop = 0, blockBottom = 0;
  // `MemoClipboard`: line k holds row (top + k) of the block copied last; the first empty
  // line ends it.
  std::array<std::string, MemoClipboardLines> MemoClipboard;
  // `MemoBlockFileName`: the name last used for saving or loading a block.
  std::string MemoBlockFileName = "BLOCK.TMP";
  bool hooksEnabled = false;
};

MemoState& Memo();
void ResetMemoState();

// `InstallMemoHooks`: clears the clipboard and installs both hooks in the text area.
void InstallMemoHooks();
// `MemoKeyHook` (key code, cursor column, cursor row).
void MemoKeyHook(std::uint8_t code, int column, int row);
// `MemoRedraw`
void MemoRedraw();
// `MemoHelp`
void MemoHelp();
// `MemoBlockMenu`: the command code of the chosen entry, 0 for none.
std::uint8_t MemoBlockMenu();
// `SaveMemoBlock` / `LoadMemoBlock` (the load goes to the cursor).
void SaveMemoBlock();
void LoadMemoBlock(int column, int row);

bool MemoBlockExists();

// Line functions on a line of the area; the results are padded to 100 characters.
std::string MemoCenterLine(std::string_view line, int width);
// `MemoNormalizeLine` with indent n; words counts the words of two or more characters.
std::string MemoNormalizeLine(std::string_view line, int indent, int width, int* words = nullptr);
std::string MemoJustifyLine(std::string_view line, int width);

}  // namespace addresses
