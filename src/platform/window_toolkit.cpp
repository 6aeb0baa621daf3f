/*
 * Draws windows straight onto the shared cell screen and undoes them from saved copies. Opening a
 * window pushes the covered cells and the cursor on a stack, and closing pops the top entry and
 * writes them back, so windows must be closed in reverse order of opening. Whole screens are kept
 * apart from that stack in numbered slots. Both kinds of copy are charged to the heap account and
 * must give back the same amount. Errors end in one failure routine that does not return.
 */
#include "platform/window_toolkit.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/heap.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace platform {

namespace {

// What one open window needs to be undone. The cells lie row by row from the top left of the saved
// region, and closing relies on that order.
struct SavedWindow {
  Bounds inside;
  int left, top, right, bottom;  // the saved region (window and shadow, clipped)
  std::vector<Cell> cells;
  int cursorColumn, cursorRow;
  CursorShape cursorShape;
  // Bytes taken from the heap account, kept so that exactly this amount is given back.
  std::int64_t charged;
};

struct ToolkitState {
  std::vector<SavedWindow> windows;
  // Slots 0 to 10 are valid, hence one more than ScreenSlots; a null entry is an empty slot.
  std::array<std::unique_ptr<CellScreen::Snapshot>, ScreenSlots + 1> slots;
  std::function<void(int)> failureHandler;
  bool failing = false;
};

ToolkitState& Toolkit() {
  static ToolkitState state;
  return state;
}

// 80 x 50 cells at two bytes each, character and attribute.
constexpr std::int64_t SlotBytes = 8000;

// Corner and line characters: top-left, top, top-right, side, bottom-left, bottom-right,
// then the bottom line and the right side (the same as top and side).
struct FrameChars {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
// Indexed directly by the frame style; entry 0 only fills the place of "no frame", which DrawFrame
// rejects.
constexpr FrameChars Frames[5] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {218, 196, 191, 179, 192, 217},
    {201, 205, 187, 186, 200, 188},
    {214, 196, 183, 186, 211, 189},  // single top and bottom, double sides
    {213, 205, 184, 179, 212, 190},  // double top and bottom, single sides
};

// The terminal is stopped first so that the message appears on the normal output, and the flush
// makes it visible before the five-second wait.
void DefaultFailure(int error) {
  StopTerminal();
  std::printf("WinTTT Error: %d\n", error);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ExitProgram(203);
}

}  // namespace

// A handler that returns falls through to the default message. That path runs the exit hooks,
// which may use the toolkit and fail again; the failing flag then skips the default and ends the
// process at once, instead of starting a second exit inside the first.
void ToolkitFailure(int error) {
  auto& state = Toolkit();
  if (state.failureHandler) state.failureHandler(error);
  if (!state.failing) {
    state.failing = true;
    DefaultFailure(error);
  }
  std::_Exit(203);
}

void SetToolkitFailureHandler(std::function<void(int)> handler) {
  Toolkit().failureHandler = std::move(handler);
}

void DrawFrame(int left, int top, int right, int bottom, int style, std::uint8_t attr) {
  // A frame needs at least two columns and two rows; anything smaller, or an unknown style, draws
  // nothing.
  if (style < 1 || style > 4 || right <= left || bottom <= top) return;
  const FrameChars& f = Frames[style];
  CellScreen& s = Screen();
  s.setCell(left, top, Cell{f.topLeft, attr});
  s.setCell(right, top, Cell{f.topRight, attr});
  s.setCell(left, bottom, Cell{f.bottomLeft, attr});
  s.setCell(right, bottom, Cell{f.bottomRight, attr});
  for (int c = left + 1; c < right; ++c) {
    s.setCell(c, top, Cell{f.horizontal, attr});
    s.setCell(c, bottom, Cell{f.horizontal, attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    s.setCell(left, r, Cell{f.vertical, attr});
    s.setCell(right, r, Cell{f.vertical, attr});
  }
}

void ClearRect(int left, int top, int right, int bottom, std::uint8_t attr) {
  if (right < left || bottom < top) return;
  Screen().fill(left, top, right, bottom, Cell{' ', attr});
}

// The order matters: the region is saved before the shadow, the blanks, the frame and the title
// overwrite it, and the window is pushed only when it is complete.
void OpenWindow(const WindowSpec& windowSpec) {
  auto& state = Toolkit();
  if (static_cast<int>(state.windows.size()) >= MaxWindows) ToolkitFailure(TooManyWindows);
  CellScreen& s = Screen();

  int left = std::clamp(windowSpec.left, 1, ScreenColumns);
  int top = std::clamp(windowSpec.top, 1, MaxScreenRows);
  // The lower limit is the clamped left edge, so even reversed bounds leave one column: left 90
  // and right 85 both become 80.
  int right = std::clamp(windowSpec.right, left, ScreenColumns);
  int bottom = std::clamp(windowSpec.bottom, top, MaxScreenRows);

  SavedWindow saved;
  saved.left = left;
  saved.top = top;
  // The shadow is cut at the screen edge: a right edge of 79 saves up to 80, not 81.
  saved.right = std::min(ScreenColumns, right + (windowSpec.shadow ? 2 : 0));
  saved.bottom = std::min(MaxScreenRows, bottom + (windowSpec.shadow ? 1 : 0));
  std::int64_t cells = static_cast<std::int64_t>(saved.right - saved.left + 1) * (saved.bottom - saved.top + 1);
  // A window from 3, 4 to 69, 21 with shadow saves columns 3 to 71 and rows 4 to 22: 69 x 19 =
  // 1311 cells, charged as 2622 bytes.
  saved.charged = cells * 2;
  if (!Heap().take(saved.charged)) ToolkitFailure(OutOfMemory);
  saved.cells.reserve(static_cast<std::size_t>(cells));
  for (int r = saved.top; r <= saved.bottom; ++r)
    for (int c = saved.left; c <= saved.right; ++c) saved.cells.push_back(s.cell(c, r));
  saved.cursorColumn = s.cursorColumn();
  saved.cursorRow = s.cursorRow();
  saved.cursorShape = s.cursorShape();

  // A window with a single row or column cannot hold a frame and is treated as frameless, so its
  // inside never becomes empty through the border.
  int frame = (windowSpec.frame >= 1 && windowSpec.frame <= 4 && right - left >= 1 && bottom - top >= 1) ? windowSpec.frame : 0;
  std::uint8_t attr = MakeAttr(windowSpec.foreground, windowSpec.background);
  saved.inside = frame ? Bounds{left + 1, top + 1, right - 1, bottom - 1} : Bounds{left, top, right, bottom};

  if (windowSpec.shadow) {
    // The usual look: what lies under the shadow stays readable in dark grey.
    for (int r = top + 1; r <= bottom + 1; ++r)
      for (int c = right + 1; c <= right + 2; ++c) s.setAttr(c, r, 1, 8);
    if (bottom + 1 <= MaxScreenRows)
      for (int c = left + 2; c <= right; ++c) s.setAttr(c, bottom + 1, 1, 8);
  }
  // The blanks cover the border area too, which gives a frameless window its full background.
  ClearRect(left, top, right, bottom, attr);
  DrawFrame(left, top, right, bottom, frame, attr);

  if (!windowSpec.title.empty()) {
    std::string_view title = windowSpec.title;
    char align = 0;
    // Only a capital M or R followed by a slash is a prefix; other titles are written as they
    // stand from the second column.
    if (title.size() >= 2 && (title[0] == 'M' || title[0] == 'R') && title[1] == '/') {
      align = title[0];
      title.remove_prefix(2);
    }
    if (title.size() > 40) title = title.substr(0, 40);
    int width = right - left + 1;
    int length = static_cast<int>(title.size());
    int column = left + 1;
    // A 25-character title in a window from 3 to 69 (width 67) starts at 3 + 42 / 2 = 24.
    if (align == 'M') column = left + std::max(0, (width - length) / 2);
    // The title ends one column before the right corner: with right 69 and 10 characters it fills
    // 59 to 68.
    if (align == 'R') column = std::max(left, right - length);
    // Cuts what would run past the right edge, where closing might not restore it.
    s.writeText(column, top, std::string(title.substr(0, std::max(0, right - column + 1))), attr);
  }

  state.windows.push_back(std::move(saved));
  // The local record has been moved from, so the inside is read from the stack.
  s.setCursor(state.windows.back().inside.left, state.windows.back().inside.top);
}

void CloseWindow() {
  auto& state = Toolkit();
  if (state.windows.empty()) ToolkitFailure(NoWindowOpen);
  SavedWindow& saved = state.windows.back();
  CellScreen& s = Screen();
  std::size_t i = 0;
  // Must walk the cells in the same row-by-row order in which OpenWindow stored them.
  for (int r = saved.top; r <= saved.bottom; ++r)
    for (int c = saved.left; c <= saved.right; ++c) s.setCell(c, r, saved.cells[i++]);
  s.setCursor(saved.cursorColumn, saved.cursorRow);
  s.setCursorShape(saved.cursorShape);
  Heap().give(saved.charged);
  state.windows.pop_back();
}

int OpenWindowCount() { return static_cast<int>(Toolkit().windows.size()); }

Bounds CurrentWindowInside() {
  auto& state = Toolkit();
  if (state.windows.empty()) return Bounds{1, 1, ScreenColumns, Screen().rows()};
  return state.windows.back().inside;
}

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot <= ScreenSlots; }
}  // namespace

// The heap is charged only when the slot is empty; saving again overwrites the picture at no
// further cost.
void SaveScreen(int slot) {
  if (!ValidSlot(slot)) return;
  auto& entry = Toolkit().slots[slot];
  if (!entry) {
    if (!Heap().take(SlotBytes)) ToolkitFailure(OutOfMemory);
    entry = std::make_unique<CellScreen::Snapshot>();
  }
  Screen().save(*entry);
}

// The slot stays filled and can be restored again; an empty or invalid slot is ignored here, while
// ReleaseScreen treats it as a failure.
void RestoreScreen(int slot) {
  if (!ValidSlot(slot) || !Toolkit().slots[slot]) return;
  Screen().restore(*Toolkit().slots[slot]);
}

void ReleaseScreen(int slot) {
  if (!ValidSlot(slot) || !Toolkit().slots[slot]) ToolkitFailure(EmptySlotReleased);
  Toolkit().slots[slot].reset();
  Heap().give(SlotBytes);
}

// The source is clipped to the snapshot, and target offsets count from the clipped corner: with
// left -1, column 1 of the slot lands on toColumn.
void CopyFromSlot(int slot, int left, int top, int right, int bottom, int toColumn, int toRow) {
  if (!ValidSlot(slot) || !Toolkit().slots[slot]) return;
  const auto& snapshot = *Toolkit().slots[slot];
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, ScreenColumns);
  bottom = std::min(bottom, MaxScreenRows);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      Screen().setCell(toColumn + c - left, toRow + r - top, snapshot.cells[r - 1][c - 1]);
}

void WriteAt(int column, int row, std::uint8_t attr, std::string_view cp437) {
  Screen().writeText(column, row, cp437, attr);
}
void WriteKeepAttr(int column, int row, std::string_view cp437) {
  Screen().writeTextKeepAttr(column, row, cp437);
}
void SetAttributes(int column, int row, int count, std::uint8_t attr) {
  Screen().setAttr(column, row, count, attr);
}
std::uint8_t CharAt(int column, int row) { return Screen().charAt(column, row); }
std::uint8_t AttrAt(int column, int row) { return Screen().attrAt(column, row); }

std::string PadRight(std::string_view text, int width) {
  width = std::max(width, 0);
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Text that is too long loses its right end, as in PadRight; a negative width gives an empty
// string.
std::string PadLeft(std::string_view text, int width) {
  width = std::max(width, 0);
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + std::string(text);
}

std::string PadCentre(std::string_view text, int width) {
  width = std::max(width, 0);
  if (static_cast<int>(text.size()) >= width) return std::string(text.substr(0, static_cast<std::size_t>(width)));
  // An odd blank goes to the right: "abc" in width 8 gets two blanks before and three after.
  std::size_t before = (static_cast<std::size_t>(width) - text.size()) / 2;
  std::string out(before, ' ');
  out += text;
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Digits are never cut: in width 3, 7 becomes two blanks and the digit, while 1234 stays four
// characters.
std::string NumberText(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) >= width) return digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

bool IsColourDisplay() { return ActiveTerminal().hasColour(); }
bool IsEgaVga() { return true; }
int ScreenRows() { return Screen().rows(); }

// Any request other than 25 means the tallest mode available, so asking for 43 may give 50. With
// fewer than 43 rows available the mode stays unchanged, and callers must use the returned value.
int SetScreenRows(int rows) {
  CellScreen& s = Screen();
  if (rows == 25) {
    s.setRows(25);
  } else {
    int available = ActiveTerminal().availableRows();
    if (available >= 50)
      s.setRows(50);
    else if (available >= 43)
      s.setRows(43);
  }
  return s.rows();
}

void GotoXY(int column, int row) { Screen().setCursor(column, row); }
int CursorColumn() { return Screen().cursorColumn(); }
int CursorRow() { return Screen().cursorRow(); }
void SetCursorShape(CursorShape shape) { Screen().setCursorShape(shape); }
CursorShape GetCursorShape() { return Screen().cursorShape(); }

// Returns all charges without redrawing the screen; the failure handler stays installed.
void ResetWindowToolkit() {
  auto& state = Toolkit();
  for (auto& w : state.windows) Heap().give(w.charged);
  state.windows.clear();
  for (auto& slot : state.slots)
    if (slot) {
      slot.reset();
      Heap().give(SlotBytes);
    }
  state.failing = false;
}

}  // namespace platform
