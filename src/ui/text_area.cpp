/*
 * Edits several lines of text in a rectangle of the screen. The functions work on one shared area,
 * whose rows and columns count from 1 and whose lines are kept padded to TextAreaLineLength, so
 * that a cursor column can index a line without a length check. RunTextArea reads input, changes
 * the lines or the cursor, informs the key hook and redraws; DialogExit says how it ended. It does
 * not write the text back to a record: that takes a call of StoreTextArea. Work that borrows the
 * area for other text must save and restore the state around it.
 */
#include "ui/text_area.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_input.h"
#include "ui/dialog_state.h"
#include "ui/input_field.h"
#include "ui/pointer_wait.h"

namespace ui {

namespace keys = platform::keys;

namespace {

// ExitWhenFull lives outside the area, so it is saved beside it.
struct SavedArea {
  TextArea area;
  bool exitWhenFull;
};

// The list is used as a stack, so saves can nest.
struct TextAreaModule {
  TextArea area;
  std::vector<SavedArea> saved;
};

TextAreaModule& Module() {
  static TextAreaModule module;
  return module;
}

const std::string BlankLine(TextAreaLineLength, ' ');

// Cuts or fills the line to the fixed length that the column arithmetic relies on.
void Pad(std::string& line) {
  if (line.size() > static_cast<std::size_t>(TextAreaLineLength)) line.resize(TextAreaLineLength);
  line.resize(TextAreaLineLength, ' ');
}

// Needed whenever other code had access to the lines, since a shorter one would break the indexing
// by column.
void PadAll(TextArea& a) {
  for (int r = 1; r <= TextAreaMaxLines; ++r) Pad(a.lines[static_cast<std::size_t>(r)]);
}

// Length without trailing blanks.
int TextLength(const std::string& line) {
  std::size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

// A row outside the range is taken as the nearest valid one, not refused.
std::string& Line(TextArea& a, int row) { return a.lines[static_cast<std::size_t>(std::clamp(row, 1, TextAreaMaxLines))]; }

void RemoveLine(TextArea& a, int row) {
  for (int r = row; r < TextAreaMaxLines; ++r) Line(a, r) = Line(a, r + 1);
  Line(a, TextAreaMaxLines) = BlankLine;
}

// text must not refer to a line of the area below row, since the shift would overwrite it before
// it is used. The last line falls out.
void InsertLine(TextArea& a, int row, const std::string& text) {
  for (int r = TextAreaMaxLines; r > row; --r) Line(a, r) = Line(a, r - 1);
  Line(a, row) = text;
  Pad(Line(a, row));
}

// An empty row is removed whole; otherwise one character goes. If that shortened the text, word
// wrap may pull up one word from the next row.
void DeleteChar(TextArea& a) {
  std::string& line = Line(a, a.cursorRow);
  int before = TextLength(line);
  if (before == 0) {
    RemoveLine(a, a.cursorRow);
    return;
  }
  line.erase(static_cast<std::size_t>(a.cursorColumn - 1), 1);
  Pad(line);
  int after = TextLength(line);
  // Deleting a blank behind the text leaves the length as it was, so nothing is pulled up.
  if (a.options.overwrite || !a.options.wordWrap || after >= before || a.cursorRow >= TextAreaMaxLines) return;
  // Pull the next line's first word up when it fits behind the text.
  std::string& next = Line(a, a.cursorRow + 1);
  std::size_t start = next.find_first_not_of(' ');
  if (start == std::string::npos) return;
  std::size_t end = next.find(' ', start);
  if (end == std::string::npos) end = next.size();
  std::string word = next.substr(start, end - start);
  // With width 20, nine characters left and the word "Haus", 9 + 1 + 4 = 14 fits. A row that
  // became empty needs no separating blank.
  int needed = after + (after > 0 ? 1 : 0) + static_cast<int>(word.size());
  if (needed > a.RowWidth(a.cursorRow)) return;
  std::string joined = line.substr(0, static_cast<std::size_t>(after)) + (after > 0 ? " " : "") + word;
  line = joined;
  Pad(line);
  // The rest of the next row moves to its left edge; the blanks before it are dropped.
  std::size_t rest = next.find_first_not_of(' ', end);
  next = rest == std::string::npos ? std::string() : next.substr(rest);
  Pad(next);
}

// The blanks behind the word go with it: in "eins zwei drei" with the cursor on the z, "eins drei"
// remains.
void DeleteWord(TextArea& a) {
  std::string& line = Line(a, a.cursorRow);
  std::size_t at = static_cast<std::size_t>(a.cursorColumn - 1);
  std::size_t end = at;
  while (end < line.size() && line[end] != ' ') ++end;
  while (end < line.size() && line[end] == ' ') ++end;
  line.erase(at, end - at);
  Pad(line);
}

// In insert mode Enter splits the row at the cursor; in overwrite mode it moves the cursor down
// and leaves the text alone.
void Enter(TextArea& a, bool& done) {
  int row = a.cursorRow;
  if (row == a.height && a.options.enterEnds) {
    done = true;
    return;
  }
  if (!a.options.overwrite && row < TextAreaMaxLines) {
    std::string& line = Line(a, row);
    std::string rest = line.substr(static_cast<std::size_t>(a.cursorColumn - 1));
    // Without its padding an empty rest can be told from text, so Enter behind the text moves and
    // inserts nothing.
    rest.resize(static_cast<std::size_t>(TextLength(rest)));
    line.resize(static_cast<std::size_t>(a.cursorColumn - 1));
    Pad(line);
    if (!rest.empty()) {
      std::string& next = Line(a, row + 1);
      int nextLength = TextLength(next);
      // With width 30, a rest of 9 and a next row of 15 give 25, so the two are joined. A next row
      // of 25 would give 35, and the rest gets a row of its own.
      int joined = static_cast<int>(rest.size()) + (nextLength > 0 ? 1 + nextLength : 0);
      if (joined <= a.RowWidth(row + 1)) {
        next = rest + (nextLength > 0 ? " " + next.substr(0, static_cast<std::size_t>(nextLength)) : "");
        Pad(next);
      } else {
        InsertLine(a, row + 1, rest);  // the 25th line is lost
      }
    }
  }
  a.cursorColumn = 1;
  a.cursorRow = std::min(row + 1, a.height);
}

// Skips the blanks before the cursor, then the word before them: in "eins zwei" it goes from the w
// to the z, and from the z to the start of "eins".
void WordLeft(TextArea& a) {
  const std::string& line = Line(a, a.cursorRow);
  int c = a.cursorColumn - 1;  // 0-based
  while (c > 0 && line[static_cast<std::size_t>(c - 1)] == ' ') --c;
  while (c > 0 && line[static_cast<std::size_t>(c - 1)] != ' ') --c;
  a.cursorColumn = c + 1;
}

// From the last word this stops one column behind the text, or in the row's last column if the
// text fills it.
void WordRight(TextArea& a) {
  const std::string& line = Line(a, a.cursorRow);
  int width = a.RowWidth(a.cursorRow);
  int c = a.cursorColumn - 1;
  int length = TextLength(line);
  while (c < length && line[static_cast<std::size_t>(c)] != ' ') ++c;
  while (c < length && line[static_cast<std::size_t>(c)] == ' ') ++c;
  a.cursorColumn = std::clamp(c + 1, 1, width);
}

// Puts one character at the cursor by wrapping, overwriting or inserting. Filling the last cell of
// the area sets done when ExitWhenFull is on and the rows share one width.
void Type(TextArea& a, std::uint8_t key, bool& done) {
  char ch = static_cast<char>(key);
  int row = a.cursorRow;
  int width = a.RowWidth(row);
  std::string& line = Line(a, row);
  std::size_t at = static_cast<std::size_t>(a.cursorColumn - 1);
  if (!a.options.perLineWidths && a.cursorColumn == width && row < a.height && a.options.wordWrap &&
      line.substr(0, static_cast<std::size_t>(width)).find(' ') != std::string::npos) {
    // The word that reaches the edge moves to the start of the next row; the cursor follows.
    line[at] = ch;
    // Take width 10, the row "eins zwei" and a typed x: the blank is at index 4, "zweix" moves
    // down, and the cursor goes to column 6 of the next row.
    std::size_t blank = line.rfind(' ', static_cast<std::size_t>(width - 1));
    std::string word = line.substr(blank + 1, static_cast<std::size_t>(width) - blank - 1);
    for (std::size_t i = blank + 1; i < static_cast<std::size_t>(width); ++i) line[i] = ' ';
    std::string& next = Line(a, row + 1);
    // A blank is put between when the next row starts with text, so that the two words do not run
    // together.
    next = word + (next[0] != ' ' && !word.empty() ? " " : "") + next;
    Pad(next);
    a.cursorRow = row + 1;
    a.cursorColumn = std::min(static_cast<int>(word.size()) + 1, a.RowWidth(row + 1));
    return;
  }
  bool lastCell = a.cursorColumn == width && row == a.height;
  // In the last column there is no room to push anything to the right, so insert mode overwrites
  // there too.
  if (a.options.overwrite || a.cursorColumn >= width) {
    line[at] = ch;
  } else {
    line.insert(at, 1, ch);
    // With per-line widths a row keeps to its own width; otherwise the line is cut at 100.
    if (a.options.perLineWidths) {
      // Takes out the one character pushed over the width, so what lies beyond it keeps its place.
      line.erase(static_cast<std::size_t>(width), 1);
    }
    Pad(line);
  }
  if (!a.options.perLineWidths && lastCell && ExitWhenFull()) done = true;
  a.cursorColumn = std::min(a.cursorColumn + 1, width);
}

// Areas with per-line widths scroll sideways, the others stay at column 1. With 20 columns shown
// from 1 and the cursor at 25, the first visible column becomes 6.
void KeepCursorVisible(TextArea& a) {
  if (!a.options.perLineWidths) {
    a.firstVisibleColumn = 1;
    return;
  }
  if (a.cursorColumn < a.firstVisibleColumn) a.firstVisibleColumn = a.cursorColumn;
  if (a.cursorColumn > a.firstVisibleColumn + a.width - 1) a.firstVisibleColumn = a.cursorColumn - a.width + 1;
  a.firstVisibleColumn = std::clamp(a.firstVisibleColumn, 1, TextAreaLineLength);
}

void PlaceCursor(const TextArea& a) {
  platform::GotoXY(a.left + a.cursorColumn - a.firstVisibleColumn, a.top + a.cursorRow - 1);
  platform::SetCursorShape(a.options.overwrite ? platform::CursorShape::Block : platform::CursorShape::Underline);
}

void CallKeyHook(TextArea& a, std::uint8_t code) {
  if (!a.keyHook) return;
  a.keyHook(code, a.cursorColumn, a.cursorRow);
  // The hook can change the lines through the shared area, so their length is restored before
  // anything indexes them.
  PadAll(a);
}

// Runs the hook of a page key. If it reports a replacement and a record is bound, the record is
// read again and edits not yet stored are lost. Without a replacement, PgUp and PgDn go to the
// first or last row.
void Page(TextArea& a, std::uint8_t key) {
  TextAreaPageHook hook;
  switch (key) {
    case keys::PgUp: hook = a.pgUpHook; break;
    case keys::PgDn: hook = a.pgDnHook; break;
    case keys::CtrlPgUp: hook = a.ctrlPgUpHook; break;
    case keys::CtrlPgDn: hook = a.ctrlPgDnHook; break;
    default: hook = a.f8Hook; break;
  }
  // The hook may show other records through this same area: keep ours and reload after.
  if (a.selecting) CallKeyHook(a, HookSelectOff);
  SaveTextAreaState();
  bool replaced = hook ? hook() : false;
  RestoreTextAreaState();
  TextArea& area = TheTextArea();
  if (replaced) {
    if (area.binding.record) {
      TextAreaBinding binding = area.binding;
      int column = area.cursorColumn, row = area.cursorRow;
      LoadTextArea(binding.record, binding.width, binding.total);
      area.cursorColumn = column;
      area.cursorRow = row;
    }
  } else if (key == keys::PgUp) {
    area.cursorRow = 1;
  } else if (key == keys::PgDn) {
    area.cursorRow = area.height;
  }
}

bool IsPageKey(std::uint8_t key) {
  return key == keys::PgUp || key == keys::PgDn || key == keys::CtrlPgUp || key == keys::CtrlPgDn || key == keys::F8;
}

// Moves of the shift selection: keypad digit to a cursor step.
bool ShiftMove(TextArea& a, char digit) {
  switch (digit) {
    case '2': a.cursorRow = std::min(a.cursorRow + 1, a.height); return true;
    case '8': a.cursorRow = std::max(a.cursorRow - 1, 1); return true;
    case '4': a.cursorColumn = std::max(a.cursorColumn - 1, 1); return true;
    case '6': a.cursorColumn = std::min(a.cursorColumn + 1, a.RowWidth(a.cursorRow)); return true;
    default: return false;
  }
}

}  // namespace

TextArea::TextArea() {
  for (auto& line : lines) line = BlankLine;
}

// The result is at least 1, so a cursor column clamped to it is valid even where a width of 0 was
// set.
int TextArea::RowWidth(int row) const {
  int w = width;
  if (options.perLineWidths && row >= 1 && row <= TextAreaMaxLines) w = lineWidths[static_cast<std::size_t>(row)];
  return std::clamp(w, 1, TextAreaLineLength);
}

TextArea& TheTextArea() { return Module().area; }

// Drops the hooks and options along with the text and the saved states; ExitWhenFull is kept
// elsewhere and stays.
void ResetTextArea() {
  Module().area = TextArea{};
  Module().saved.clear();
}

void SetTextArea(int left, int top, int right, int bottom, int foreground, int background) {
  TextArea& a = TheTextArea();
  a.left = left;
  a.top = top;
  // Both corners belong to the area: left 10 and right 49 give 40 columns.
  a.width = std::clamp(right - left + 1, 1, TextAreaLineLength);
  a.height = std::clamp(bottom - top + 1, 1, TextAreaMaxLines);
  a.foreground = foreground;
  a.background = background;
}

void ClearTextArea() {
  TextArea& a = TheTextArea();
  for (auto& line : a.lines) line = BlankLine;
}

// The record holds fields of one length byte and w characters. With w 40 and total 205 there are 5
// fields, the third at offset 82; bytes that do not make up a whole field are ignored.
void LoadTextArea(std::uint8_t* record, int w, int total) {
  TextArea& a = TheTextArea();
  ClearTextArea();
  w = std::clamp(w, 0, TextAreaLineLength);
  // Kept for Page, which reads the record again, so the memory must live as long as the area is
  // bound to it.
  a.binding = TextAreaBinding{record, w, total};
  if (!record || total <= 0) return;
  int count = std::min(total / (w + 1), TextAreaMaxLines);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* field = record + i * (w + 1);
    // A length byte larger than its field is damage: take no more than the field holds.
    int length = std::min<int>(field[0], w);
    std::string& line = Line(a, i + 1);
    line.assign(reinterpret_cast<const char*>(field + 1), static_cast<std::size_t>(length));
    Pad(line);
  }
}

// Writes the layout that LoadTextArea reads, but sets the length byte of each written field to the
// full w, so trailing blanks become part of the text. Characters to the right of w are not stored.
void StoreTextArea(std::uint8_t* record, int w, int total) {
  if (!record || total <= 0) return;
  TextArea& a = TheTextArea();
  w = std::clamp(w, 0, TextAreaLineLength);
  int count = std::min(total / (w + 1), TextAreaMaxLines);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* field = record + i * (w + 1);
    std::string line = Line(a, i + 1);
    Pad(line);
    field[0] = static_cast<std::uint8_t>(w);
    std::copy_n(line.begin(), w, field + 1);
  }
}

// Needs a matching RestoreTextAreaState, which takes back the newest state first.
void SaveTextAreaState() { Module().saved.push_back(SavedArea{Module().area, ExitWhenFull()}); }

void RestoreTextAreaState() {
  auto& module = Module();
  if (module.saved.empty()) return;
  TextArea restored = module.saved.back().area;
  ExitWhenFull() = module.saved.back().exitWhenFull;
  module.saved.pop_back();
  // Hooks belong to whoever installed them, not to the saved state.
  TextArea& a = module.area;
  // The current hooks are moved into the restored copy before it replaces the area, or the
  // assignment would drop them.
  restored.keyHook = std::move(a.keyHook);
  restored.redrawHook = std::move(a.redrawHook);
  restored.pgUpHook = std::move(a.pgUpHook);
  restored.pgDnHook = std::move(a.pgDnHook);
  restored.ctrlPgUpHook = std::move(a.ctrlPgUpHook);
  restored.ctrlPgDnHook = std::move(a.ctrlPgDnHook);
  restored.f8Hook = std::move(a.f8Hook);
  restored.shiftedKeypad = std::move(a.shiftedKeypad);
  a = std::move(restored);
}

// The old value goes on a stack of its own, so calls can nest, each paired with one
// RestoreExitWhenFull.
void SetExitWhenFull(bool flag) {
  auto& options = FieldOptions();
  options.exitWhenFullStack.push_back(options.exitWhenFull);
  options.exitWhenFull = flag;
}

void RestoreExitWhenFull() {
  auto& options = FieldOptions();
  if (options.exitWhenFullStack.empty()) return;
  options.exitWhenFull = options.exitWhenFullStack.back();
  options.exitWhenFullStack.pop_back();
}

void DrawTextArea() {
  const TextArea& a = TheTextArea();
  std::uint8_t attr = platform::MakeAttr(a.foreground, a.background);
  for (int r = 1; r <= a.height; ++r) {
    const std::string& line = a.lines[static_cast<std::size_t>(r)];
    std::size_t from = static_cast<std::size_t>(std::max(a.firstVisibleColumn, 1) - 1);
    std::string shown = from < line.size() ? line.substr(from, static_cast<std::size_t>(a.width)) : std::string();
    // Filled to the full width so that each row covers what stood there before.
    shown.resize(static_cast<std::size_t>(a.width), ' ');
    platform::WriteAt(a.left, a.top + r - 1, attr, shown);
  }
}

void RedrawTextArea() {
  TextArea& a = TheTextArea();
  if (a.redrawHook) {
    // Called through a copy, so the hook may replace itself while it runs.
    auto hook = a.redrawHook;
    hook();
  } else {
    DrawTextArea();
  }
}

// Each pass places the cursor, reads one input and deals with it on one of several paths: mouse,
// literal character, shift selection, typed character or command key. Typed characters do not
// reach the key hook; command keys do, apart from F1 and the page keys.
void RunTextArea() {
  auto& keyboard = platform::Keyboard();
  bool oldCtrlA = keyboard.ctrlAActive;
  keyboard.ctrlAActive = true;
  platform::CursorShape oldShape = platform::GetCursorShape();
  bool pointer = PointerMouse();

  TextArea& a = TheTextArea();
  PadAll(a);
  a.cursorColumn = 1;
  // ExitBack left by the previous dialog means the user came upwards, so editing may start at the
  // bottom. It has to be read before DialogExit is set below.
  a.cursorRow = a.options.startOnLastRow && DialogExit() == ExitBack ? a.height : 1;
  a.firstVisibleColumn = 1;
  a.selecting = false;
  a.editing = true;
  if (pointer) platform::HidePointer();
  RedrawTextArea();
  if (pointer) platform::ShowPointer();
  DialogExit() = ExitConfirmed;

  bool done = false;
  bool literal = false;
  while (!done) {
    PlaceCursor(a);
    DialogInput input = ReadDialogInput();
    std::uint8_t key = input.key;
    if (input.kind != DialogInput::Kind::Key) {
      bool inside = input.column >= a.left && input.column < a.left + a.width && input.row >= a.top &&
                    input.row < a.top + a.height;
      if (input.kind == DialogInput::Kind::LeftClick &&
          (OnCloseMark(input.column, input.row) || input.row == 1)) {
        // Goes on below as if Escape had been pressed, so the key hook gets to see it too.
        key = keys::Escape;
      } else if (!inside) {
        continue;
      } else if (input.kind == DialogInput::Kind::RightClick) {
        // Leaves the loop at once, so the key hook gets no key for this click, just HookEnd at the
        // end.
        DialogExit() = ExitCancelled;
        break;
      } else {
        a.cursorRow = input.row - a.top + 1;
        // With left 10 and first visible column 6, a click in screen column 12 gives text column
        // 8.
        a.cursorColumn = std::clamp(input.column - a.left + a.firstVisibleColumn, 1, a.RowWidth(a.cursorRow));
        RedrawTextArea();
        continue;
      }
    }
    bool plain = input.kind == DialogInput::Kind::Key && platform::LastKeyWasPlain();

    // After Ctrl-U the next key goes into the text as it is, even one that would otherwise be a
    // command.
    if (literal) {
      literal = false;
      if (key != 0) Type(a, key, done);
      KeepCursorVisible(a);
      RedrawTextArea();
      continue;
    }
    if (key == keys::CtrlU && !plain) {
      literal = true;
      continue;
    }

    // Shift with a keypad key: the selection commands of the key hook.
    if (a.keyHook && a.shiftedKeypad) {
      if (char digit = a.shiftedKeypad(key)) {
        if (digit == '0') {
          CallKeyHook(a, HookPaste);
        } else {
          if (!a.selecting) {
            // The begin is reported before the cursor moves and the end after it, so the block
            // starts where the cursor stood. Further shifted moves report a new end and keep the
            // begin.
            CallKeyHook(a, HookSelectOff);
            CallKeyHook(a, HookSelectBegin);
            a.selecting = true;
          }
          ShiftMove(a, digit);
          CallKeyHook(a, HookSelectEnd);
        }
        KeepCursorVisible(a);
        RedrawTextArea();
        continue;
      }
    }
    // A key that gets this far ends the run of shifted moves; the next one begins a new block.
    a.selecting = false;

    // Characters: printable codes, and codes of 128 and more that came from a character key
    // (the same codes are extended keys and mouse moves otherwise).
    bool typed = key >= 32 && key <= 253 && key != 127 && (key < 128 || plain);
    if (typed) {
      Type(a, key, done);
      KeepCursorVisible(a);
      RedrawTextArea();
      continue;
    }

    // Backspace is a step to the left and a delete, and the hook sees it as Del. In column 1 it
    // changes nothing and reaches the hook as itself.
    if (key == keys::Backspace && a.cursorColumn > 1) {
      --a.cursorColumn;
      key = keys::Del;
    }
    bool toHook = true;
    switch (key) {
      case keys::CtrlC:
        a.cursorRow = a.height;
        break;
      case keys::Del:
      case keys::CtrlG:
        DeleteChar(a);
        break;
      case keys::Tab:
        // The stops are the multiples of 10, held within the row's width: column 1 goes to 10, 10
        // to 20 and 25 to 30.
        a.cursorColumn = std::min((a.cursorColumn / 10 + 1) * 10, a.RowWidth(a.cursorRow));
        break;
      case keys::CtrlJ:
        done = true;
        break;
      case keys::Enter:
      case keys::MouseLeftButton:
        Enter(a, done);
        break;
      case keys::CtrlN:
        InsertLine(a, a.cursorRow, BlankLine);
        break;
      case keys::CtrlR:
        a.cursorRow = 1;
        break;
      case keys::CtrlT:
        DeleteWord(a);
        break;
      case keys::CtrlY:
        RemoveLine(a, a.cursorRow);
        break;
      case keys::Escape:
      case keys::MouseRightButton:
      case keys::F10:
        DialogExit() = ExitCancelled;
        done = true;
        break;
      case keys::Down:
      case keys::MouseDown:
        if (a.cursorRow < a.height) {
          ++a.cursorRow;
        } else if (a.options.edgeLeave) {
          // The exit value tells the caller which edge was crossed; without edgeLeave the cursor
          // stays in the last row.
          DialogExit() = ExitForward;
          done = true;
        }
        break;
      case keys::Up:
      case keys::MouseUp:
        if (a.cursorRow > 1) {
          --a.cursorRow;
        } else if (a.options.edgeLeave) {
          DialogExit() = ExitBack;
          done = true;
        }
        break;
      case keys::Left:
      case keys::MouseLeft:
        a.cursorColumn = std::max(a.cursorColumn - 1, 1);
        break;
      case keys::Right:
      case keys::MouseRight:
        a.cursorColumn = std::min(a.cursorColumn + 1, a.RowWidth(a.cursorRow));
        break;
      case keys::Home:
        a.cursorColumn = 1;
        break;
      case keys::End:
        a.cursorColumn = std::clamp(TextLength(Line(a, a.cursorRow)) + 1, 1, a.RowWidth(a.cursorRow));
        break;
      case keys::CtrlLeft:
        WordLeft(a);
        break;
      case keys::CtrlRight:
        WordRight(a);
        break;
      case keys::Ins:
        a.options.overwrite = !a.options.overwrite;
        break;
      case keys::F1:
        // The hook gets HookHelp in place of the key, not both.
        CallKeyHook(a, HookHelp);
        toHook = false;
        break;
      default:
        if (IsPageKey(key)) {
          Page(a, key);
          toHook = false;
        }
        break;
    }
    // The area may have been reloaded by a page hook; the reference stays valid.
    a.cursorRow = std::clamp(a.cursorRow, 1, a.height);
    a.cursorColumn = std::clamp(a.cursorColumn, 1, a.RowWidth(a.cursorRow));
    if (toHook) CallKeyHook(a, key);
    a.cursorRow = std::clamp(a.cursorRow, 1, a.height);
    a.cursorColumn = std::clamp(a.cursorColumn, 1, a.RowWidth(a.cursorRow));
    KeepCursorVisible(a);
    RedrawTextArea();
  }

  // editing is already false at the last redraw and at HookEnd, so a hook can tell these calls
  // from those during input.
  PadAll(a);
  a.editing = false;
  RedrawTextArea();
  CallKeyHook(a, HookEnd);
  // The hook drops its block marks at the end; show the area without them.
  if (a.keyHook) RedrawTextArea();
  platform::SetCursorShape(oldShape);
  // Put back to its old value, not switched off, so an area run from inside another one leaves the
  // outer setting as it was.
  keyboard.ctrlAActive = oldCtrlA;
  WaitForButtonsUp();
  if (pointer) platform::HidePointer();
}

}  // namespace ui
