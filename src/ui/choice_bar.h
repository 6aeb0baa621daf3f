#pragma once
// A bar of items such as "Ja/Nein/" chosen with the cursor, hot letters or the mouse.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr int MaxBarItems = 12;
inline constexpr int MaxBarItemLength = 20;

class ChoiceBar {
 public:
  ChoiceBar() = default;
  explicit ChoiceBar(std::string_view items) { SetItems(items); }

  // Every item ends with "/".
  void SetItems(std::string_view text);
  int ItemCount() const { return static_cast<int>(items.size()); }
  std::uint8_t HotLetter(int item) const;   // 1-based

  int Width() const;
  int StartColumn() const;                  // the centred position when centre is set
  int ItemColumn(int item) const;           // first cell (the blank) of item, 1-based

  void Draw() const;
  void DrawItem(int item, bool selected) const;

  std::vector<std::string> items;
  int column = 1, row = 25;
  bool centre = false;
  int gap = 2;
  int foreground = 15, background = 3;
  int hotColour = 4;
  int selectedForeground = 15, selectedBackground = 0;
  bool blankRow = false;           // blank 78 columns from column 2 first (the search bar)
  int selected = 1;
  std::uint8_t lastHotLetter = 0;  // hot letter of the item chosen last
  bool leftDownwards = false;      // the bar was left with cursor down
};

// Lets the user choose on a bar that is on screen; returns the item, keeps the hot letter,
// sets DialogExit.
int RunChoiceBar(ChoiceBar& bar);
// Whether the last bar was left downwards.
bool BarLeftDownwards();

ChoiceBar& SearchBar();

}  // namespace ui
