/*
 * Draws framed item lists over the screen and lets the keyboard or mouse pick from them. The item
 * string is parsed into one shared state, from which the corners, frame, shadow and items are
 * worked out; the key loop then changes the selection or moves the box until something ends it.
 * Opening a level saves the screen and charges the heap, and closing it undoes both, so levels
 * close in reverse order. A finished menu stays on the screen until ClosePullDownMenu is called.
 * As nested menus overwrite the parsed items, the loop parses its own again after each hook call.
 */
#include "ui/pulldown_menu.h"

#include <cstdio>

#include "platform/heap.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/pointer_wait.h"

namespace ui {

namespace keys = platform::keys;

namespace {

// A saved level costs what a saved screen slot cost under DOS.
constexpr std::int64_t LevelBytes = 8000;
constexpr std::uint8_t ShadowAttr = 8;

// The terminal is stopped before writing and the text is flushed before the program ends, so that
// the message stays readable.
void DefaultFailure(std::string_view text) {
  platform::StopTerminal();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  platform::ExitProgram(0);
}

MenuState& FreshState() {
  static MenuState state;
  return state;
}

// The geometry of the menu being run.
struct Box {
  int left, top, spacing;
};

std::uint8_t NormalAttr() {
  const MenuState& m = Menus();
  return platform::MakeAttr(m.normalForeground, m.normalBackground);
}

// Splits the item string; false when it is malformed (no byte 0 right after a "\").
bool ParseItems(std::string_view text, MenuState& m) {
  // The string "Neu\Laden\" gives count 2, width 5 and the hot letters "NL". Items beyond
  // MaxMenuItems are dropped and overlong texts are cut; neither makes the string malformed.
  m.count = 0;
  m.width = 0;
  std::string current;
  bool afterSeparator = false;
  bool ended = false;
  std::size_t i = 0;
  for (; i < text.size() && i < static_cast<std::size_t>(MaxMenuScan); ++i) {
    char c = text[i];
    if (c == '\0') {
      ended = true;
      break;
    }
    if (c == '\\') {
      if (m.count < MaxMenuItems) {
        m.items[static_cast<std::size_t>(m.count)] = current;
        m.width = std::max(m.width, static_cast<int>(current.size()));
        ++m.count;
      }
      current.clear();
      afterSeparator = true;
      continue;
    }
    // A character after the last separator makes the string malformed, since its item was not
    // closed.
    afterSeparator = false;
    if (current.size() < static_cast<std::size_t>(MaxMenuItemLength)) current += c;
  }
  if (i == text.size() && i < static_cast<std::size_t>(MaxMenuScan)) ended = true;
  m.hotLetters.clear();
  for (int k = 0; k < m.count; ++k) m.hotLetters += MenuHotLetter(m.items[static_cast<std::size_t>(k)]);
  return ended && afterSeparator;
}

void ComputeCorners(MenuState& m, const Box& box) {
  // Frame, blank and arrow on both sides take six columns beside the text: with left 10 and width
  // 12 the right edge is column 27.
  m.right = box.left + m.width + 5;
  // Double spacing gets a blank row above the bottom edge too: with top 5, three items stand in
  // rows 7, 9 and 11 and the frame closes in row 13.
  m.bottom = box.top + box.spacing * m.count + 1 + (m.count < m.spacingThreshold ? 1 : 0);
}

void DrawTitle(const MenuState& m, const Box& box, std::string_view title) {
  if (title.size() > 255) title = title.substr(0, 255);
  std::string_view text = title;
  char align = 'L';
  if (title.size() >= 2 && title[1] == ',') {
    align = title[0];
    if (align >= 'a' && align <= 'z') align = static_cast<char>(align - 'a' + 'A');
    text = title.substr(2);
  }
  int length = static_cast<int>(title.size());
  int column;
  switch (align) {
    case 'L': column = box.left + 1; break;
    // length still counts the two characters of the prefix, hence the corrections here and for R.
    // With left 10, right 27 and "M,[Karte]" the text starts in column 13 + 5 - 3 = 15; with R it
    // would start in column 20 and end just before the corner.
    case 'M': column = m.right / 2 + box.left / 2 - (length - 2) / 2; break;
    case 'R': column = m.right - length + 2; break;
    default: return;
  }
  platform::WriteAt(column, box.top, NormalAttr(), text);
}

void DrawFrame(const MenuState& m, const Box& box, int style, std::string_view title) {
  platform::DrawFrame(box.left, box.top, m.right, m.bottom, m.frameOverride ? 1 : style, NormalAttr());
  DrawTitle(m, box, title);
}

void DrawShadow(const MenuState& m, const Box& box) {
  // Changes attributes and no characters, so the text under the shadow stays readable.
  for (int r = box.top + 1; r <= m.bottom + 1; ++r) platform::SetAttributes(m.right + 1, r, 2, ShadowAttr);
  platform::SetAttributes(box.left + 2, m.bottom + 1, m.right - box.left - 1, ShadowAttr);
}

void DrawItem(const MenuState& m, const Box& box, int item, bool selected) {
  const std::string& text = m.items[static_cast<std::size_t>(item - 1)];
  // Padding to the common width lets a plain redraw wipe the whole bar, arrows included.
  std::string padded = platform::PadRight(text, m.width);
  int row = box.top + box.spacing * item;
  if (selected) {
    platform::WriteAt(box.left + 2, row, platform::MakeAttr(m.barForeground, m.barBackground),
                      "\x10" + padded + "\x11");
    return;
  }
  platform::WriteAt(box.left + 2, row, NormalAttr(), " " + padded + " ");
  // The coloured letter is the first capital, the same one MenuHotLetter finds.
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] >= 'A' && text[p] <= 'Z') {
      platform::WriteAt(box.left + 3 + static_cast<int>(p), row,
                        platform::MakeAttr(m.hotForeground, m.normalBackground), std::string(1, text[p]));
      break;
    }
  }
}

void DrawItems(const MenuState& m, const Box& box, int selection) {
  for (int i = 1; i <= m.count; ++i) DrawItem(m, box, i, i == selection);
}

// Moves the box with its shadow one cell; the uncovered cells get back what lay under the
// box when this level was opened.
void MoveBox(MenuState& m, Box& box, int dx, int dy) {
  if (m.saved.empty()) return;
  platform::CellScreen& screen = platform::Screen();
  // The cells are copied before anything is restored, because the old and the new place overlap.
  std::vector<platform::Cell> cells;
  for (int r = box.top; r <= m.bottom; ++r)
    for (int c = box.left; c <= m.right; ++c) cells.push_back(screen.cell(c, r));
  const platform::CellScreen::Snapshot& under = *m.saved.back();
  // The area is larger than the box by the shadow, which can hang over the screen's edge; hence
  // the range check.
  for (int r = box.top; r <= m.bottom + 1; ++r)
    for (int c = box.left; c <= m.right + 2; ++c)
      if (c >= 1 && c <= platform::ScreenColumns && r >= 1 && r <= platform::MaxScreenRows)
        screen.setCell(c, r, under.cells[r - 1][c - 1]);
  box.left += dx;
  box.top += dy;
  m.right += dx;
  m.bottom += dy;
  std::size_t i = 0;
  for (int r = box.top; r <= m.bottom; ++r)
    for (int c = box.left; c <= m.right; ++c) screen.setCell(c, r, cells[i++]);
  if (m.shadow) DrawShadow(m, box);
}

bool IsMoveKey(std::uint8_t key) { return key == '2' || key == '4' || key == '6' || key == '8'; }

}  // namespace

MenuState& Menus() { return FreshState(); }

void ResetMenuState() {
  MenuState& m = Menus();
  // The heap charge of each open level is returned before the list that counts them is emptied.
  for (std::size_t i = 0; i < m.saved.size(); ++i) platform::Heap().give(LevelBytes);
  m = MenuState{};
}

char MenuHotLetter(std::string_view item) {
  for (char c : item)
    if (c >= 'A' && c <= 'Z') return c;
  return ' ';
}

void SetMenuHook(MenuKeyHook hook) { Menus().hook = std::move(hook); }
const MenuKeyHook& MenuHook() { return Menus().hook; }

void SetMenuColours(int normalForeground, int normalBackground, int barForeground, int barBackground,
                    int hotForeground) {
  if (!platform::IsColourDisplay()) return;
  MenuState& m = Menus();
  m.normalForeground = normalForeground;
  m.normalBackground = normalBackground;
  m.barForeground = barForeground;
  m.barBackground = barBackground;
  m.hotForeground = hotForeground;
}

void SetMenuShadow(bool on) { Menus().shadow = on; }
void SetMenuMoveLock(bool on) { Menus().moveLock = on; }
void SetMenuFrameOverride(bool on) { Menus().frameOverride = on; }
void SetMenuSpacingThreshold(int threshold) { Menus().spacingThreshold = threshold; }
int MenuDepth() { return Menus().depth; }

void ResetMenus() {
  MenuState& m = Menus();
  // Open levels are dropped without restoring their screens. Colours, shadow and spacing stay as
  // set, unlike in ResetMenuState.
  for (std::size_t i = 0; i < m.saved.size(); ++i) platform::Heap().give(LevelBytes);
  m.saved.clear();
  m.depth = 0;
  m.hook = nullptr;
}

// The loop clears the flag just before a hook call and tests it right after, so a request made at
// another time has no effect.
void StopPullDownMenu() { Menus().stopRequested = true; }

void RunPullDownMenu(int& selection, int& left, int& top, std::string_view title, std::string_view items) {
  MenuState& m = Menus();
  // If a replaced failure handler does return, the default one still ends the program.
  auto fail = [&m](std::string_view text) {
    if (m.failure) m.failure(text);
    DefaultFailure(text);
  };
  if (!ParseItems(items, m)) fail("#0!");

  Box box{left, top, m.count < m.spacingThreshold ? 2 : 1};
  ComputeCorners(m, box);

  // Heap charge, snapshot and depth belong together: ClosePullDownMenu takes back the same three.
  // The snapshot must come before ClearRect, or closing would bring back the blanked rectangle.
  if (selection <= 0) {
    if (m.depth >= MaxMenuDepth) fail("MaxMenu!");
    if (!platform::Heap().take(LevelBytes)) platform::ToolkitFailure(platform::OutOfMemory);
    auto snapshot = std::make_unique<platform::CellScreen::Snapshot>();
    platform::Screen().save(*snapshot);
    m.saved.push_back(std::move(snapshot));
    ++m.depth;
    platform::ClearRect(box.left, box.top, m.right, m.bottom, NormalAttr());
    selection = 1;
  }
  if (selection > m.count) selection = m.count;
  // Style 3 marks the menu that is reading keys; style 1 replaces it when the menu ends.
  DrawFrame(m, box, 3, title);

  // The menu reads the mouse as movement keys and buttons.
  platform::MouseState& mouse = platform::Mouse();
  // Kept so that the caller gets its own mouse mode back at the end.
  bool pointerMode = mouse.pointerMode;
  mouse.pointerMode = false;

  bool previousWasMove = false;
  m.running = true;
  while (m.running) {
    if (m.shadow) DrawShadow(m, box);
    // After a move the copied cells already show the items.
    if (!previousWasMove) DrawItems(m, box, selection);
    previousWasMove = false;

    std::uint8_t key = platform::ReadKeyCode();
    // Hot letters are capitals, so small letters are raised to match; the hook sees the raised key
    // as well.
    if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
    m.lastKey = key;

    if (m.hook) {
      m.stopRequested = false;
      m.hook(key, selection);
      // The hook may have run a menu of its own, which shares this state.
      ParseItems(items, m);
      // The box is local and keeps its place, but its corners depend on the count and width just
      // parsed again.
      ComputeCorners(m, box);
      if (m.stopRequested) {
        m.stopRequested = false;
        selection = m.count;
        DrawFrame(m, box, 1, title);
        DialogExit() = ExitConfirmed;
        m.running = false;
        break;
      }
    }

    bool hot = false;
    if (key != 0) {
      // The first match wins, so of two items sharing a letter, such as "Datei" and "Drucken", D
      // takes the upper one.
      std::size_t at = m.hotLetters.find(static_cast<char>(key));
      if (at != std::string::npos) {
        selection = static_cast<int>(at) + 1;
        hot = true;
      }
    }
    // The switch below still runs for this key, which is how Escape leaves with the last item
    // selected.
    if (hot || key == keys::Enter || key == keys::Escape || key == keys::MouseLeftButton ||
        key == keys::MouseRightButton) {
      DrawFrame(m, box, 1, title);
      m.running = false;
      DialogExit() = (key == keys::Escape || key == keys::MouseRightButton) ? ExitCancelled : ExitConfirmed;
    }

    // Motion with both buttons down becomes the digit keys that move the box. This precedes the
    // lock test so that the lock covers both ways of moving.
    if (mouse.left && mouse.right) {
      switch (key) {
        case keys::MouseUp: key = '8'; break;
        case keys::MouseDown: key = '2'; break;
        case keys::MouseLeft: key = '4'; break;
        case keys::MouseRight: key = '6'; break;
        default: break;
      }
    }
    if (m.moveLock && IsMoveKey(key)) key = 0;

    switch (key) {
      // Up and Down may step outside the range and are wrapped after the switch: with three items,
      // Down on 3 gives 4, then 1. Mouse motion stops at the ends instead.
      case keys::Up: --selection; break;
      case keys::Down: ++selection; break;
      case keys::MouseUp: if (selection > 1) --selection; break;
      case keys::MouseDown: if (selection < m.count) ++selection; break;
      case keys::Home:
      case keys::PgUp: selection = 1; break;
      case keys::End:
      case keys::PgDn:
      case keys::Escape:
      case keys::MouseRightButton: selection = m.count; break;
      case '8':
        // Moving up stops at row 2, so the box stays out of row 1; on the other sides it may reach
        // the screen's edge.
        if (box.top > 2) MoveBox(m, box, 0, -1);
        previousWasMove = true;
        break;
      case '2':
        if (m.bottom < platform::ScreenRows()) MoveBox(m, box, 0, 1);
        previousWasMove = true;
        break;
      case '4':
        if (box.left >= 2) MoveBox(m, box, -1, 0);
        previousWasMove = true;
        break;
      case '6':
        if (m.right < platform::ScreenColumns) MoveBox(m, box, 1, 0);
        previousWasMove = true;
        break;
      default: break;
    }
    if (selection > m.count) selection = 1;
    if (selection < 1) selection = m.count;
  }

  left = box.left;
  top = box.top;
  DrawItems(m, box, selection);
  // A click that chose must not go on as clicks in what the item opens.
  if (m.lastKey == keys::MouseLeftButton || m.lastKey == keys::MouseRightButton) WaitForButtonsUp();
  mouse.pointerMode = pointerMode;
}

void ClosePullDownMenu() {
  MenuState& m = Menus();
  if (m.depth <= 0 || m.saved.empty()) return;
  platform::Screen().restore(*m.saved.back());
  m.saved.pop_back();
  platform::Heap().give(LevelBytes);
  --m.depth;
}

}  // namespace ui
