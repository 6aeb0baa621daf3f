#pragma once
// What the console shows, kept in the cell screen as DOS kept console output in video
// memory: when the storage error box opens on the full-screen terminal, it stands over the
// dialogue that led to it. Text runs at the cursor, wraps at column 80, and the screen
// scrolls up at its last row.

#include <cstdint>
#include <string_view>

namespace restore {

class ConsoleScreen {
 public:
  void write(std::string_view cp437, std::uint8_t attr);
  void newLine();
  void setColumn(int column);

  int column() const { return column_; }
  int row() const { return row_; }

 private:
  void scrollUp();

  int column_ = 1;
  int row_ = 1;
};

}  // namespace restore
