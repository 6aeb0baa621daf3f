/*
 * Shows a centred pop-up list and returns the number of the chosen item, or 0 for none. ChoiceList
 * evens out the texts, turns each into an Entry with its hot letter, works out the window and then
 * loops over keys and mouse presses. Item numbers count from 1, which makes an item's row the top
 * border plus its number. The highlight may land on a separator for a moment, but the loop moves
 * it on before it draws or waits. The closing position is kept in shared state, for a later list
 * to open on if asked.
 */
#include "ui/choice_list.h"

#include <algorithm>
#include <vector>

#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/pointer_wait.h"
#include "ui/pulldown_menu.h"

namespace ui {

namespace keys = platform::keys;

namespace {

constexpr std::uint8_t LineChar = 196;   // ─
constexpr std::uint8_t BarChar = 179;    // │
constexpr int MaxItems = 23;             // what fits between rows 1 and 25
constexpr int MaxLayoutWidth = 72;       // keeps the frame on an 80-column screen
constexpr int ClickMs = 75;

bool IsSeparator(const std::string& item) {
  return !item.empty() && (item[0] == '-' || static_cast<std::uint8_t>(item[0]) == LineChar);
}

struct Entry {
  std::string text;          // without "|", one blank added in its place at the end
  std::uint8_t hot = 0;      // in upper case; 0 for none
  int hotPosition = -1;      // in text
  bool separator = false;
};

// Changes a to z only; umlauts and other codes pass through unchanged.
std::uint8_t Upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c; }

// The blank added at the end makes up for the removed "|", so every text keeps the common width.
// "Da|tei" becomes "Datei " with hot letter T at position 2.
Entry MakeEntry(const std::string& item) {
  Entry e;
  e.separator = IsSeparator(item);
  std::size_t bar = item.find('|');
  if (bar != std::string::npos) {
    e.text = item.substr(0, bar) + item.substr(bar + 1) + " ";
    if (bar + 1 < item.size()) {
      e.hot = Upper(static_cast<std::uint8_t>(item[bar + 1]));
      e.hotPosition = static_cast<int>(bar);
    }
  } else {
    e.text = item;
    for (std::size_t p = 0; p < item.size(); ++p)
      if (item[p] >= 'A' && item[p] <= 'Z') {
        e.hot = static_cast<std::uint8_t>(item[p]);
        e.hotPosition = static_cast<int>(p);
        break;
      }
  }
  return e;
}

// The corners x1, y1 and x2, y2 are those of the frame; w is the width of the text alone, without
// frame and marker cells.
struct Layout {
  int x1, y1, x2, y2, w, n;
};

struct Colours {
  std::uint8_t normal, hot, highlight;
};

void DrawEntry(const Layout& l, const Colours& c, const Entry& e, int i, bool highlighted) {
  int row = l.y1 + i;
  // Runs from border to border and replaces the frame cells at both ends with tees, so the line
  // joins the frame.
  if (e.separator) {
    platform::WriteAt(l.x1, row, c.normal,
                      "\xC3" + std::string(static_cast<std::size_t>(l.x2 - l.x1 - 1), '\xC4') + "\xB4");
    return;
  }
  std::string text = platform::PadRight(e.text, l.w);
  if (highlighted) {
    platform::WriteAt(l.x1 + 1, row, c.highlight, "\x10" + text + "\x11");
    return;
  }
  platform::WriteAt(l.x1 + 1, row, c.normal, " " + text + " ");
  // The hot letter is painted over the finished row; one lying beyond the layout width is left
  // out, as it would hit the frame.
  if (e.hot != 0 && e.hotPosition >= 0 && e.hotPosition < l.w)
    platform::WriteAt(l.x1 + 2 + e.hotPosition, row, c.hot,
                      std::string(1, e.text[static_cast<std::size_t>(e.hotPosition)]));
}

// One move of the highlight; wraps where the key wraps.
int Move(int current, std::uint8_t key, int n) {
  // The cursor keys and Tab wrap around, while mouse movement stops at the first and last item.
  switch (key) {
    case keys::Up: return current == 1 ? n : current - 1;
    case keys::Down:
    case keys::Tab: return current == n ? 1 : current + 1;
    case keys::MouseUp: return current > 1 ? current - 1 : current;
    case keys::MouseDown: return current < n ? current + 1 : current;
    default: return current;
  }
}

bool IsMoveKey(std::uint8_t key) {
  return key == keys::Up || key == keys::Down || key == keys::Tab || key == keys::MouseUp ||
         key == keys::MouseDown;
}

}  // namespace

ChoiceListState& ChoiceLists() {
  static ChoiceListState state;
  return state;
}

void ResetChoiceListState() { ChoiceLists() = ChoiceListState{}; }
std::uint8_t& LastChoice() { return ChoiceLists().lastChoice; }
bool& RememberChoice() { return ChoiceLists().rememberChoice; }

std::uint8_t ChoiceHotLetter(const std::string& item) { return MakeEntry(item).hot; }

std::uint8_t ChoiceList(std::span<std::string> items, int n) {
  // Items past the 23rd are ignored, which also keeps every item number within the std::uint8_t
  // result.
  n = std::clamp(n, 0, std::min<int>(static_cast<int>(items.size()), MaxItems));
  if (n == 0) return 0;

  int w = 0;
  for (int i = 0; i < n; ++i) {
    std::string& item = items[static_cast<std::size_t>(i)];
    // Cutting and padding change the caller's own strings, not copies.
    if (item.size() > static_cast<std::size_t>(MaxChoiceItemLength)) item.resize(MaxChoiceItemLength);
    w = std::max(w, static_cast<int>(item.size()));
  }
  std::vector<Entry> entries;
  for (int i = 0; i < n; ++i) {
    std::string& item = items[static_cast<std::size_t>(i)];
    item = platform::PadRight(item, w);
    entries.push_back(MakeEntry(item));
  }
  // Without at least one real item, the loop that moves the highlight off separators would never
  // end.
  if (std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.separator; })) return 0;

  Layout l{};
  l.w = std::min(w, MaxLayoutWidth);
  l.n = n;
  // Besides the text, the window needs two frame and two marker cells, hence w + 3 from edge to
  // edge. With w = 20 it spans columns 27 to 50; with 5 items it spans rows 10 to 16.
  l.x1 = 37 - l.w / 2;
  l.x2 = l.x1 + l.w + 3;
  l.y1 = 12 - n / 2;
  l.y2 = l.y1 + n + 1;

  const MenuState& menu = Menus();
  Colours c{};
  c.normal = platform::MakeAttr(menu.normalForeground, menu.normalBackground);
  c.hot = platform::MakeAttr(menu.hotForeground, menu.normalBackground);
  c.highlight = platform::IsColourDisplay() ? platform::MakeAttr(menu.barForeground, menu.barBackground)
                                            : platform::MakeAttr(15, 0);
  auto entry = [&entries](int i) -> const Entry& { return entries[static_cast<std::size_t>(i - 1)]; };

  int current = RememberChoice() ? LastChoice() : 1;
  // The remembered number may come from a longer list, so it is brought into range and then moved
  // up off a separator.
  current = std::clamp(current, 1, n);
  while (entry(current).separator && current > 1) --current;

  platform::WindowSpec window;
  window.left = l.x1;
  window.top = l.y1;
  window.right = l.x2;
  window.bottom = l.y2;
  window.foreground = menu.normalForeground;
  window.background = menu.normalBackground;
  window.frame = 1;
  window.shadow = menu.shadow;
  platform::OpenWindow(window);
  for (int i = 1; i <= n; ++i) DrawEntry(l, c, entry(i), i, false);
  // Where the first or last item holds a vertical bar, the frame gets a matching tee, so that the
  // column line joins the border. Only the first bar in the text is looked at.
  auto columnMark = [&](const Entry& e, int row, char mark) {
    std::size_t at = e.text.find(static_cast<char>(BarChar));
    if (!e.separator && at != std::string::npos && static_cast<int>(at) < l.w)
      platform::WriteAt(l.x1 + 2 + static_cast<int>(at), row, c.normal, std::string(1, mark));
  };
  columnMark(entry(1), l.y1, '\xC2');
  columnMark(entry(n), l.y2, '\xC1');

  std::uint8_t previousKey = keys::Down;   // carries the highlight past a leading separator
  // 0 means that no real item has been highlighted yet, which happens only when the list opens on
  // a leading separator.
  int lastValid = entry(current).separator ? 0 : current;
  std::uint8_t result = 0;
  bool done = false;
  while (!done) {
    if (entry(current).separator) {
      // Repeats the last move, so a separator is crossed in the direction of travel: Down from
      // item 2 over a separator at 3 lands on 4.
      int next = Move(current, previousKey, n);
      // A move that cannot go on (no wrap at the edge) falls back to the last real item.
      if (next == current || (lastValid != 0 && next == lastValid)) next = lastValid != 0 ? lastValid : 1;
      current = next;
      if (entry(current).separator) continue;
    }
    lastValid = current;
    DrawEntry(l, c, entry(current), current, true);

    std::uint8_t key = 0;
    PointerPress press;
    if (!WaitKeyOrPress(key, press)) {
      int i = press.row - l.y1;
      // The range test on i must come first, because entry(i) indexes the vector unchecked. The
      // marker cells beside the text count as part of the item.
      bool onItem = i >= 1 && i <= n && press.column >= l.x1 + 1 && press.column <= l.x1 + l.w + 2 &&
                    !entry(i).separator;
      // The right button closes the list wherever it is pressed.
      if (press.right) {
        DrawEntry(l, c, entry(current), current, false);
        done = true;
        continue;
      }
      if (!onItem) continue;
      DrawEntry(l, c, entry(current), current, false);
      current = i;
      DrawEntry(l, c, entry(current), current, true);
      // If the buttons are not reported as released, the press has only moved the highlight and
      // the list stays open.
      if (ButtonsReleasedAfter(ClickMs)) {
        result = static_cast<std::uint8_t>(current);
        done = true;
      }
      continue;
    }

    key = Upper(key);
    // The highlight is taken off before the key is handled; if the list stays open, the top of the
    // loop draws it again at the current item.
    DrawEntry(l, c, entry(current), current, false);
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
      // Separators are skipped explicitly because MakeEntry can find a hot letter in their text as
      // well. A key without a match changes nothing.
      for (int i = 1; i <= n; ++i)
        if (!entry(i).separator && entry(i).hot == key) {
          current = i;
          result = static_cast<std::uint8_t>(i);
          done = true;
          break;
        }
    } else if (IsMoveKey(key)) {
      current = Move(current, key, n);
      previousKey = key;
    } else if (key == keys::Enter || key == keys::MouseLeftButton) {
      result = static_cast<std::uint8_t>(current);
      done = true;
    } else if (key == keys::Escape || key == keys::MouseRightButton) {
      done = true;
    }
  }

  WaitForButtonsUp();
  platform::HidePointer();
  platform::CloseWindow();
  // Stored after a cancel too, while the early returns above leave the old value. The highlight is
  // on a real item whenever the loop ends.
  LastChoice() = static_cast<std::uint8_t>(current);
  return result;
}

}  // namespace ui
