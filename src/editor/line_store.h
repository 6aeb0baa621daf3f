#pragma once
// The one text the editor works on: up to 9999 lines of at most 140 CP437 characters.
//
// Every non-empty line lives in a heap block of its own (charged to platform::Heap()):
//
//   offset 0  size of the whole block = length + 2 (3 .. 142)
//   offset 1  length of the line (1 .. 140)
//   offset 2  the characters
//
// An empty line has no block. Lines are handed out padded to exactly 140 characters and
// stored without trailing blanks, so callers may address any column 1..140 of any line
// 1..9999 without length checks. A stored line holds at most one paragraph mark (255),
// always as its last character.
//
// A line is stored only while the largest free heap block stays at 10000 bytes or more
// after it; otherwise "Textspeicher voll!" (once per shortage) and the line stays empty.
//
// The table has 10019 references; 10000..10019 are a spare margin where no shift leaves
// text. Text is never pushed beyond line 9999: InsertLines refuses a shift that would move
// a non-empty line past line 9999 (and any insertion at line 10000 or later), shows
// "Textspeicher voll!" and returns false; the caller then leaves the text as it was. Empty
// lines behind the last non-empty one are dropped from the count first, so only real text
// counts against the limit. PutLine stores nothing beyond line 9999; MoveLine ignores
// references outside 1..10019 and reads a missing source as an empty line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr int MaxLineLength = 140;
inline constexpr int MaxLines = 9999;
inline constexpr int LineTableSlots = 10019;
inline constexpr std::int64_t StoreReserve = 10000;
inline constexpr char ParagraphMark = '\xFF';
inline constexpr std::int64_t LineTableBytes = 4 * LineTableSlots;  // 4 bytes per reference

// One line block: size byte, length byte, characters.
using LineBlock = std::unique_ptr<std::uint8_t[]>;

struct LineStore {
  // Index 0 is unused so that line n is LineTable[n]; empty when not allocated.
  std::vector<LineBlock> LineTable;
  std::uint16_t LineCount = 1;
  // Set when a non-empty line is stored, and when text is emptied, deleted or shifted.
  bool TextModified = false;
  bool MemoryFullShown = false;
  std::int16_t BlockFirstLine = 2, BlockLastLine = 1;
  std::int16_t BlockFirstColumn = 2, BlockLastColumn = 1;

  // Refreshes the free-memory field of the status line (every 64th PutLine).
  std::function<void()> showFreeMemory;
  // Shows a message in the general message box; ui::ShowMessage unless replaced.
  std::function<void(std::string_view)> showMessage;
};

LineStore& Store();
// A fresh store: frees every block (giving its bytes back to the heap) and the table.
void ResetLineStore();

// 140 blanks.
const std::string& BlankLine();

void AllocateLineTable();
std::string GetLine(int n);
void PutLine(int n, std::string_view s);
void MoveLine(int from, int to);
// False (and nothing changed) when the insertion would push text beyond line 9999.
bool InsertLines(int at, int count);
void DeleteLines(int at, int count);
void SetChar(int column, int n, char c);
void ClearText();
void HideBlock();
bool BlockMarked();

// Line n without padding (its stored characters); empty for an empty line.
std::string StoredLine(int n);
// s without trailing blanks.
std::string TrimRight(std::string_view s);
// s padded with blanks (or cut) to exactly 140 characters.
std::string PadLine(std::string_view s);
// The number of the last non-empty line at or below the line count (1 when there is none).
int LastNonEmptyLine();

}  // namespace editor
