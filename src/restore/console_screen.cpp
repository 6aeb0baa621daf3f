/*
 * Writes characters into the platform's cell screen at its own column and row, wraps at the right
 * edge, scrolls at the bottom and moves the cursor along.
 */
#include "restore/console_screen.h"

#include "platform/cell_screen.h"

namespace restore {

void ConsoleScreen::write(std::string_view cp437, std::uint8_t attr) {
  platform::CellScreen& screen = platform::Screen();
  for (const char ch : cp437) {
    // Wrapping waits for the next character, so a newLine after an exactly full line leaves no
    // empty row.
    if (column_ > platform::ScreenColumns) newLine();
    screen.setCell(column_, row_, platform::Cell{static_cast<std::uint8_t>(ch), attr});
    ++column_;
  }
  screen.setCursor(column_ > platform::ScreenColumns ? platform::ScreenColumns : column_, row_);
}

void ConsoleScreen::newLine() {
  column_ = 1;
  if (row_ < platform::Screen().rows()) {
    ++row_;
  } else {
    scrollUp();
  }
  platform::Screen().setCursor(column_, row_);
}

void ConsoleScreen::setColumn(int column) {
  if (column < 1) column = 1;
  if (column > platform::ScreenColumns) column = platform::ScreenColumns;
  column_ = column;
  platform::Screen().setCursor(column_, row_);
}

void ConsoleScreen::scrollUp() {
  platform::CellScreen& screen = platform::Screen();
  const int rows = screen.rows();
  // Copying runs from the top down, so each row is read before it is overwritten.
  for (int r = 1; r < rows; ++r) {
    for (int c = 1; c <= platform::ScreenColumns; ++c) screen.setCell(c, r, screen.cell(c, r + 1));
  }
  screen.fill(1, rows, platform::ScreenColumns, rows, platform::Cell{' ', 7});
}

}  // namespace restore
