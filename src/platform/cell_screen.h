#pragma once
// The screen as DOS text-mode video memory: 80 columns by 25, 43 or 50 rows of
// (code page 437 character, attribute) cells. Everything the programs draw goes
// into this buffer; a Terminal backend makes it visible. Positions are 1-based.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int ScreenColumns = 80;
inline constexpr int MaxScreenRows = 50;

// Attribute byte: background * 16 + foreground, as in video memory.
constexpr std::uint8_t MakeAttr(int foreground, int background) {
  return static_cast<std::uint8_t>((background & 15) * 16 + (foreground & 15));
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Hidden, Underline, Block };

class CellScreen {
 public:
  CellScreen();

  int rows() const { return rows_; }
  // 25, 43 or 50; cells of rows beyond the old count are blanked.
  void setRows(int rows);

  // Out-of-range positions read as a blank cell and are ignored on write.
  Cell cell(int column, int row) const;
  void setCell(int column, int row, Cell cell);
  std::uint8_t charAt(int column, int row) const { return cell(column, row).ch; }
  std::uint8_t attrAt(int column, int row) const { return cell(column, row).attr; }

  // Writes clip at column 80; they never wrap and never move the cursor.
  void writeText(int column, int row, std::string_view cp437, std::uint8_t attr);
  void writeTextKeepAttr(int column, int row, std::string_view cp437);
  void setAttr(int column, int row, int count, std::uint8_t attr);
  void fill(int left, int top, int right, int bottom, Cell cell);
  void clear(std::uint8_t attr = 7) { fill(1, 1, ScreenColumns, MaxScreenRows, Cell{' ', attr}); }

  // Characters of columns first..last of a row (for tests and for reading screen text back).
  std::string rowText(int row, int first = 1, int last = ScreenColumns) const;

  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  void setCursor(int column, int row);
  CursorShape cursorShape() const { return cursorShape_; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; ++generation_; }

  // Mouse pointer drawn as an inverted cell by the terminal backend (0 = not shown).
  int pointerColumn() const { return pointerColumn_; }
  int pointerRow() const { return pointerRow_; }
  void setPointer(int column, int row) { pointerColumn_ = column; pointerRow_ = row; ++generation_; }

  // Raises with every change so a backend can skip presenting an unchanged screen.
  std::uint64_t generation() const { return generation_; }

  // Whole-screen copy for saved screen slots (always 80 x 50 cells).
  struct Snapshot {
    Cell cells[MaxScreenRows][ScreenColumns];
  };
  void save(Snapshot& into) const;
  void restore(const Snapshot& from);

 private:
  Cell cells_[MaxScreenRows][ScreenColumns];
  int rows_ = 25;
  int cursorColumn_ = 1, cursorRow_ = 1;
  CursorShape cursorShape_ = CursorShape::Underline;
  int pointerColumn_ = 0, pointerRow_ = 0;
  std::uint64_t generation_ = 0;
};

// The one screen of the program.
CellScreen& Screen();

}  // namespace platform
