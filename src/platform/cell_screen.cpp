/*
 * Keeps a fixed grid of 50 rows of 80 cells and clips drawing to it, whatever number of rows is in
 * use. Positions from 1 are turned into array indexes at each access. A drawing call that is not
 * rejected for its position raises the generation once, even if no cell changes value.
 */
#include "platform/cell_screen.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
bool Inside(int column, int row) {
  return column >= 1 && column <= ScreenColumns && row >= 1 && row <= MaxScreenRows;
}
}  // namespace

// Filling raises the generation, so it is set back to 0 afterwards.
CellScreen::CellScreen() { clear(7); generation_ = 0; }

void CellScreen::setRows(int rows) {
  if (rows != 43 && rows != 50) rows = 25;
  // Needs the old row count, so it comes before the assignment: from 25 to 43 it blanks rows 26 to
  // 43.
  if (rows > rows_) fill(1, rows_ + 1, ScreenColumns, rows, Cell{});
  rows_ = rows;
  ++generation_;
}

Cell CellScreen::cell(int column, int row) const {
  if (!Inside(column, row)) return Cell{};
  return cells_[row - 1][column - 1];
}

void CellScreen::setCell(int column, int row, Cell cell) {
  if (!Inside(column, row)) return;
  cells_[row - 1][column - 1] = cell;
  ++generation_;
}

void CellScreen::writeText(int column, int row, std::string_view cp437, std::uint8_t attr) {
  if (row < 1 || row > MaxScreenRows) return;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    int c = column + static_cast<int>(i);
    if (c > ScreenColumns) break;
    // Text starting left of the screen loses its front: "ABCD" at column -1 shows "CD" from column
    // 1.
    if (c < 1) continue;
    cells_[row - 1][c - 1] = Cell{static_cast<std::uint8_t>(cp437[i]), attr};
  }
  ++generation_;
}

void CellScreen::writeTextKeepAttr(int column, int row, std::string_view cp437) {
  if (row < 1 || row > MaxScreenRows) return;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    int c = column + static_cast<int>(i);
    if (c > ScreenColumns) break;
    if (c < 1) continue;
    cells_[row - 1][c - 1].ch = static_cast<std::uint8_t>(cp437[i]);
  }
  ++generation_;
}

void CellScreen::setAttr(int column, int row, int count, std::uint8_t attr) {
  if (row < 1 || row > MaxScreenRows) return;
  for (int c = std::max(column, 1); c < column + count && c <= ScreenColumns; ++c)
    cells_[row - 1][c - 1].attr = attr;
  ++generation_;
}

void CellScreen::fill(int left, int top, int right, int bottom, Cell cell) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, ScreenColumns);
  bottom = std::min(bottom, MaxScreenRows);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[r - 1][c - 1] = cell;
  ++generation_;
}

std::string CellScreen::rowText(int row, int first, int last) const {
  std::string text;
  // charAt gives a blank outside the grid, so the result keeps its length of last - first + 1.
  for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(charAt(c, row)));
  return text;
}

void CellScreen::setCursor(int column, int row) {
  cursorColumn_ = column;
  cursorRow_ = row;
  ++generation_;
}

void CellScreen::save(Snapshot& into) const { std::memcpy(into.cells, cells_, sizeof cells_); }

void CellScreen::restore(const Snapshot& from) {
  // Copies cells only; row count, cursor and pointer stay as they are.
  std::memcpy(cells_, from.cells, sizeof cells_);
  ++generation_;
}

CellScreen& Screen() {
  static CellScreen screen;
  return screen;
}

}  // namespace platform
