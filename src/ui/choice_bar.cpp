/*
 * Draws a row of items and lets the user choose one by cursor, hot letter or mouse. Drawing and
 * hit-testing share the same cell arithmetic, so a click lands on the item seen there.
 * RunChoiceBar draws the bar and then reads input until something ends it. How it ended is left in
 * DialogExit, which callers must check, because a cancel also returns the selected item.
 */
#include "ui/choice_bar.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_input.h"
#include "ui/dialog_state.h"
#include "ui/pointer_wait.h"

namespace ui {

namespace keys = platform::keys;

// Splits at each slash, so "Ja/Nein/" gives two items; a last item without its slash is still
// taken. Two slashes in a row give an empty item, items past MaxBarItems are dropped and long
// texts are cut.
void ChoiceBar::SetItems(std::string_view text) {
  items.clear();
  while (!text.empty() && ItemCount() < MaxBarItems) {
    std::size_t end = text.find('/');
    std::string_view item = text.substr(0, end);
    if (end == std::string_view::npos && item.empty()) break;
    items.emplace_back(item.substr(0, MaxBarItemLength));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  selected = std::clamp(selected, 1, std::max(1, ItemCount()));
}

std::uint8_t ChoiceBar::HotLetter(int item) const {
  if (item < 1 || item > ItemCount() || items[static_cast<std::size_t>(item - 1)].empty()) return 0;
  std::string first = platform::UpperCaseGerman(items[static_cast<std::size_t>(item - 1)].substr(0, 1));
  return static_cast<std::uint8_t>(first[0]);
}

// Counts text, two marker cells and the gap for each item, the last one too. "Ja/Nein/" with gap 2
// is 4 + 6 + 4 = 14, so a centred bar starts at 40 - 7 = 33 and its items at 34 and 40.
int ChoiceBar::Width() const {
  int width = 0;
  for (const auto& item : items) width += static_cast<int>(item.size()) + 2;
  return width + ItemCount() * gap;
}

int ChoiceBar::StartColumn() const { return centre ? 40 - Width() / 2 : column; }

int ChoiceBar::ItemColumn(int item) const {
  // The first item stands one cell in, so a bar of gap 2 keeps one blank on either side.
  int at = StartColumn() + 1;
  for (int k = 1; k < item && k <= ItemCount(); ++k)
    at += static_cast<int>(items[static_cast<std::size_t>(k - 1)].size()) + 2 + gap;
  return at;
}

// The arrows take the place of the two blanks, so selecting an item does not shift its text. A
// selected item shows no hot colour.
void ChoiceBar::DrawItem(int item, bool isSelected) const {
  if (item < 1 || item > ItemCount()) return;
  const std::string& text = items[static_cast<std::size_t>(item - 1)];
  int at = ItemColumn(item);
  if (isSelected) {
    platform::WriteAt(at, row, platform::MakeAttr(selectedForeground, selectedBackground), "\x10" + text + "\x11");
    return;
  }
  platform::WriteAt(at, row, platform::MakeAttr(foreground, background), " " + text + " ");
  if (!text.empty()) platform::SetAttributes(at + 1, row, 1, platform::MakeAttr(hotColour, background));
}

void ChoiceBar::Draw() const {
  if (blankRow) platform::WriteAt(2, row, platform::MakeAttr(foreground, background), std::string(78, ' '));
  for (int k = 1; k <= ItemCount(); ++k) DrawItem(k, k == selected);
}

namespace {

// Both marker cells belong to the item, the gap between items does not; 0 means no item was hit.
int ItemAt(const ChoiceBar& bar, int column, int row) {
  if (row != bar.row) return 0;
  for (int k = 1; k <= bar.ItemCount(); ++k) {
    int at = bar.ItemColumn(k);
    if (column >= at && column < at + static_cast<int>(bar.items[static_cast<std::size_t>(k - 1)].size()) + 2)
      return k;
  }
  return 0;
}

// Repaints only the two items that change, so the whole bar must have been drawn before.
void Select(ChoiceBar& bar, int item) {
  if (item == bar.selected) return;
  bar.DrawItem(bar.selected, false);
  bar.selected = item;
  bar.DrawItem(bar.selected, true);
}

}  // namespace

int RunChoiceBar(ChoiceBar& bar) {
  bar.leftDownwards = false;
  Dialogs().barLeftDownwards = false;
  int count = bar.ItemCount();
  DialogExit() = ExitConfirmed;
  if (count == 0) {
    DialogExit() = ExitCancelled;
    return 0;
  }
  // Relies on the return for an empty bar above: std::clamp is undefined when its upper bound is
  // below the lower one.
  bar.selected = std::clamp(bar.selected, 1, count);
  bar.Draw();
  auto choose = [&bar]() {
    bar.lastHotLetter = bar.HotLetter(bar.selected);
    DialogExit() = ExitConfirmed;
    return bar.selected;
  };
  for (;;) {
    DialogInput input = ReadDialogInput();
    if (input.kind == DialogInput::Kind::LeftClick) {
      if (OnCloseMark(input.column, input.row)) {
        DialogExit() = ExitCancelled;
        return bar.selected;
      }
      if (int item = ItemAt(bar, input.column, input.row)) {
        Select(bar, item);
        platform::Delay(75);
        // Chosen on the release, so the press does not reach whatever the choice starts.
        WaitForButtonsUp();
        return choose();
      }
      continue;
    }
    if (input.kind == DialogInput::Kind::RightClick) {
      DialogExit() = ExitCancelled;
      return bar.selected;
    }
    std::uint8_t key = input.key;
    // Keys in this range count only as hot letters and choose at once. When items share a letter,
    // the first one wins.
    if (key >= 32 && key <= 125) {
      std::uint8_t upper = static_cast<std::uint8_t>(platform::UpperCaseGerman(std::string(1, static_cast<char>(key)))[0]);
      int found = 0;
      for (int k = 1; k <= count && !found; ++k)
        if (bar.HotLetter(k) == upper) found = k;
      if (!found) {
        platform::WarningBeep();
        continue;
      }
      Select(bar, found);
      return choose();
    }
    switch (key) {
      case keys::Tab:
      case keys::Right:
        // Wraps at the end: with 3 items, 3 % 3 + 1 = 1. The mouse moves below stop at the first
        // and last item instead.
        Select(bar, bar.selected % count + 1);
        break;
      case keys::Left:
        Select(bar, bar.selected == 1 ? count : bar.selected - 1);
        break;
      case keys::MouseRight:
        Select(bar, std::min(count, bar.selected + 1));
        break;
      case keys::MouseLeft:
        Select(bar, std::max(1, bar.selected - 1));
        break;
      case keys::Enter:
      case keys::MouseLeftButton:
        return choose();
      case keys::Escape:
      case keys::MouseRightButton:
      case keys::F10:
        DialogExit() = ExitCancelled;
        return bar.selected;
      case keys::Up:
        DialogExit() = ExitBack;
        return bar.selected;
      case keys::Down:
        // Cursor down counts as a choice. The flag also goes into the dialog state, so that
        // BarLeftDownwards can answer without the bar at hand.
        bar.leftDownwards = true;
        Dialogs().barLeftDownwards = true;
        return choose();
      default:
        break;
    }
  }
}

bool BarLeftDownwards() { return Dialogs().barLeftDownwards; }

// One bar for the whole program: its items, position and selection last from one call to the next.
ChoiceBar& SearchBar() {
  static ChoiceBar bar;
  return bar;
}

}  // namespace ui
