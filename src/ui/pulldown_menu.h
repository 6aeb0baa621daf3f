#pragma once
// The pull-down menu: a framed vertical list drawn over the screen, with a highlight bar,
// hot letters, a replaceable key hook, and boxes that nest (at most 7 open at a time) and
// can be moved with 2/4/6/8 or with both mouse buttons held.
//
// Item string: each item's text followed by "\", the whole ended by the byte 0 (the end
// of the view counts as that byte). An item leading to a submenu ends with byte 0x1A.
// Title: "M,[Karte]" (alignment L, M or R, a comma, the text) or a plain text placed left.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_screen.h"

namespace ui {

inline constexpr int MaxMenuItems = 20;
inline constexpr int MaxMenuItemLength = 50;
inline constexpr int MaxMenuDepth = 7;
inline constexpr int MaxMenuScan = 4096;

// The hook sees every key (it may change it) with the highlighted item.
using MenuKeyHook = std::function<void(std::uint8_t& key, int item)>;

struct MenuState {
  std::array<std::string, MaxMenuItems> items;
  int count = 0;
  int width = 0;
  std::string hotLetters;   // one per item, blank for an item without a capital
  int right = 0, bottom = 0;
  int spacingThreshold = 5;

  int depth = 0;
  std::vector<std::unique_ptr<platform::CellScreen::Snapshot>> saved;  // one per open level

  bool running = false;
  bool stopRequested = false;
  std::uint8_t lastKey = 0;
  MenuKeyHook hook;
  bool moveLock = false;
  bool frameOverride = false;

  int normalForeground = 7, normalBackground = 0;
  int barForeground = 0, barBackground = 7;
  int hotForeground = 15;
  bool shadow = true;

  // Writes "#0!" or "MaxMenu!" and ends the program with exit code 0; tests replace it
  // (it must not return).
  std::function<void(std::string_view)> failure;
};

MenuState& Menus();
// Everything as at program start, with every open level forgotten (tests).
void ResetMenuState();

// selection 0 opens a new box (selection becomes 1); above 0 the box is open and only
// redrawn with that item. Returns with the chosen item in selection; DialogExit is 1 after
// Escape or the right button. left and top follow the box when it is moved.
void RunPullDownMenu(int& selection, int& left, int& top, std::string_view title,
                     std::string_view items);
// Restores the screen saved for the topmost level and forgets that level.
void ClosePullDownMenu();

void SetMenuHook(MenuKeyHook hook);
const MenuKeyHook& MenuHook();
// Ignored when the display has no colours.
void SetMenuColours(int normalForeground, int normalBackground, int barForeground,
                    int barBackground, int hotForeground);
void SetMenuShadow(bool on);
// Depth 0, no hook.
void ResetMenus();
void SetMenuMoveLock(bool on);
void SetMenuFrameOverride(bool on);
// Menus with fewer items than this are double-spaced.
void SetMenuSpacingThreshold(int threshold);
int MenuDepth();

// For a key hook: ends the open menu at once with its last item selected, without the
// Escape mark (Alt-X).
void StopPullDownMenu();

// The hot letter of an item text: its first character A to Z, otherwise a blank.
char MenuHotLetter(std::string_view item);

}  // namespace ui
