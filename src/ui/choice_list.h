#pragma once
// The small pop-up choice list: a framed, centred list of items, one highlighted between
// arrow marks, chosen with the cursor keys, Enter, a hot letter or the mouse.
//
// An item beginning with "-" or "─" is a separator (a line across the window, never
// chosen). The hot letter is the character after the first "|" (the "|" is not shown),
// otherwise the item's first capital A to Z.

#include <cstdint>
#include <span>
#include <string>

namespace ui {

inline constexpr int MaxChoiceItemLength = 79;

struct ChoiceListState {
  std::uint8_t lastChoice = 1;   // the item highlighted when a list closed last
  bool rememberChoice = false;   // open on lastChoice instead of item 1
};

ChoiceListState& ChoiceLists();
void ResetChoiceListState();

std::uint8_t& LastChoice();
bool& RememberChoice();

// 1 to n for the chosen item, 0 for ESC or the right button. The items are padded with
// blanks to the widest item's length.
std::uint8_t ChoiceList(std::span<std::string> items, int n);
inline std::uint8_t ChoiceList(std::span<std::string> items) {
  return ChoiceList(items, static_cast<int>(items.size()));
}

// The hot letter of an item as the list sees it (0 for none); exposed for the callers'
// tests of their own item texts.
std::uint8_t ChoiceHotLetter(const std::string& item);

}  // namespace ui
