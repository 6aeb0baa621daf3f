/*
 * Marks, copies, moves, deletes, fills, frames, loads and saves a block of the edited text. The
 * block is a rectangle of columns and lines kept in the line store, while the cursor in the editor
 * state is the target of copies, moves and loads. A block spanning the full line width is handled
 * as whole lines, which are inserted and removed; a narrower one is overwritten cell by cell and
 * shifts no text. Copying and moving set the marks to the new place, so they must compute their
 * distances before changing them.
 */
#include "editor/block_commands.h"

#include <algorithm>
#include <string>

#include "editor/editing_commands.h"
#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "editor/text_file.h"
#include "platform/files.h"
#include "ui/dialog_state.h"
#include "ui/file_box.h"
#include "ui/input_line.h"
#include "ui/message_box.h"
#include "ui/prompt_box.h"
#include "ui/text_box.h"

namespace editor {
namespace {

constexpr int MaxBlockFileName = 60;
constexpr std::string_view WaitText = "Bitte warten";

std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

// ExtendBlock, MarkParagraph and ReadBlock produce such blocks by setting columns 1 to
// MaxLineLength.
bool WholeLineBlock() {
  const LineStore& s = Store();
  return s.BlockFirstColumn == 1 && s.BlockLastColumn == MaxLineLength;
}

bool HoldsMark(int n) { return StoredLine(n).find(ParagraphMark) != std::string::npos; }
bool IsEmptyLine(int n) { return StoredLine(n).empty(); }

// The wait box for as long as a long command runs.
class WaitBox {
 public:
  explicit WaitBox(std::string_view text, bool show = true) : shown_(show) {
    if (shown_) ui::OpenTextBox(text);
  }
  ~WaitBox() { Close(); }
  // Clearing shown_ lets a caller close the box early without the destructor closing it a second
  // time.
  void Close() {
    if (shown_) ui::CloseTextBox();
    shown_ = false;
  }

 private:
  bool shown_;
};

void CopyOrMoveLines(bool move) {
  LineStore& s = Store();
  EditorState& e = Editor();
  if (s.BlockFirstLine <= e.CursorLine && e.CursorLine <= s.BlockLastLine) {
    if (!move) ShowEditorMessage("Block kann nicht in sich selbst kopiert werden!");
    return;
  }
  const int n = s.BlockLastLine - s.BlockFirstLine;
  // A moved line whose target lay beyond the text would be deleted at its source without
  // arriving anywhere: such a move is not made.
  if (move && e.CursorLine + n > MaxLines) return;
  const std::int16_t oldFirst = s.BlockFirstLine, oldLast = s.BlockLastLine;
  if (s.BlockFirstLine >= e.CursorLine) s.BlockFirstLine = S16(s.BlockFirstLine + n);
  if (s.BlockLastLine >= e.CursorLine) s.BlockLastLine = S16(s.BlockLastLine + n);
  // The marks were adjusted in advance, so a refused insertion has to put them back.
  if (!InsertLines(e.CursorLine, n + 1)) {
    s.BlockFirstLine = oldFirst;
    s.BlockLastLine = oldLast;
    return;
  }
  e.CursorColumn = 1;
  for (int i = s.BlockFirstLine; i <= s.BlockLastLine; ++i) {
    const int t = e.CursorLine + i - s.BlockFirstLine;
    // Only a copy can get here; it is cut off at the last possible line.
    if (t > MaxLines) continue;
    if (move) {
      MoveLine(i, t);
    } else {
      PutLine(t, GetLine(i));
    }
  }
  if (move) {
    if (e.CursorLine >= s.BlockLastLine) e.CursorLine = S16(e.CursorLine - (n + 1));
    DeleteLines(s.BlockFirstLine, n + 1);
  }
  s.BlockFirstLine = e.CursorLine;
  s.BlockLastLine = S16(e.CursorLine + n);
  e.TopLine = S16(WindowTopFor(e.CursorLine));
}

void CopyOrMoveCells(bool move) {
  LineStore& s = Store();
  EditorState& e = Editor();
  WaitBox wait(WaitText);
  const int firstColumn = std::max<int>(s.BlockFirstColumn, 1);
  const int lastColumn = std::min<int>(s.BlockLastColumn, MaxLineLength);
  const int firstLine = s.BlockFirstLine, lastLine = s.BlockLastLine;
  const int dc = e.CursorColumn - s.BlockFirstColumn;
  const int dl = e.CursorLine - s.BlockFirstLine;

  auto cell = [&](int c, int l) {
    const int tc = c + dc, tl = l + dl;
    // A cell whose target lies outside the text is skipped before its source is blanked, so a move
    // leaves it where it was.
    if (tc < 1 || tc > MaxLineLength || tl < 1 || tl > MaxLines) return;
    char ch = GetLine(l)[static_cast<std::size_t>(c - 1)];
    // The paragraph mark belongs to its line, not to the cell it is shown in.
    if (ch == ParagraphMark) ch = ' ';
    // Blanking comes before writing, so a cell moved onto itself is not erased.
    if (move) SetChar(c, l, ' ');
    SetChar(tc, tl, ch);
  };
  // The order reads every overlapping source cell before it is overwritten.
  if (e.CursorColumn < s.BlockFirstColumn) {
    for (int c = firstColumn; c <= lastColumn; ++c)
      for (int l = firstLine; l <= lastLine; ++l) cell(c, l);
  } else {
    // The line order matters only when the cursor is in the block's first column. Otherwise the
    // column order is enough: columns 5 to 8 copied to column 7 go 8 to 10, 7 to 9, 6 to 8, 5 to
    // 7, each read before it is overwritten.
    const bool upwards = e.CursorLine < s.BlockFirstLine;
    for (int c = lastColumn; c >= firstColumn; --c) {
      if (upwards) {
        for (int l = firstLine; l <= lastLine; ++l) cell(c, l);
      } else {
        for (int l = lastLine; l >= firstLine; --l) cell(c, l);
      }
    }
  }
  // The last marks are computed first because they need the old first marks: columns 5 to 8 with
  // the cursor at 20 end at 20 + 8 - 5 = 23.
  s.BlockLastColumn = S16(std::min(e.CursorColumn + s.BlockLastColumn - s.BlockFirstColumn, MaxLineLength));
  s.BlockLastLine = S16(std::min(e.CursorLine + s.BlockLastLine - s.BlockFirstLine, MaxLines));
  s.BlockFirstColumn = e.CursorColumn;
  s.BlockFirstLine = e.CursorLine;
}

void CopyOrMove(bool move) {
  EditorState& e = Editor();
  const std::int16_t column = e.CursorColumn;
  if (!BlockIsMarked()) return;
  if (WholeLineBlock()) {
    CopyOrMoveLines(move);
    return;
  }
  CopyOrMoveCells(move);
  e.CursorColumn = column;
}

// Only removing a whole-line block closes the gap. Any other block keeps its place and has its
// cells overwritten, so deleting a narrow block leaves blanks. The marks stay after a fill and are
// hidden after a removal.
void ClearOrFill(char fill, bool remove) {
  LineStore& s = Store();
  if (!BlockIsMarked()) return;
  if (remove && WholeLineBlock()) {
    DeleteLines(s.BlockFirstLine, s.BlockLastLine - s.BlockFirstLine + 1);
  } else {
    const int firstColumn = std::max<int>(s.BlockFirstColumn, 1);
    const int lastColumn = std::min<int>(s.BlockLastColumn, MaxLineLength);
    const int lastLine = std::min<int>(s.BlockLastLine, MaxLines);
    for (int l = std::max<int>(s.BlockFirstLine, 1); l <= lastLine; ++l) {
      std::string line = GetLine(l);
      // Columns count from 1 and the end is exclusive: columns 3 to 5 are offsets 2 up to but not
      // including 5. This relies on GetLine returning at least lastColumn characters.
      std::fill(line.begin() + (firstColumn - 1), line.begin() + lastColumn, fill);
      PutLine(l, line);
    }
  }
  if (remove) HideBlock();
}

}  // namespace

bool BlockIsMarked() {
  if (BlockMarked()) return true;
  ShowEditorMessage("Es ist kein Block markiert!");
  return false;
}

void MarkBlockBegin() {
  LineStore& s = Store();
  s.BlockFirstColumn = Editor().CursorColumn;
  s.BlockFirstLine = Editor().CursorLine;
}

void MarkBlockEnd() {
  LineStore& s = Store();
  s.BlockLastColumn = Editor().CursorColumn;
  s.BlockLastLine = Editor().CursorLine;
  if (s.BlockLastColumn < s.BlockFirstColumn) s.BlockFirstColumn = s.BlockLastColumn;
  if (s.BlockLastLine < s.BlockFirstLine) s.BlockFirstLine = s.BlockLastLine;
}

void ExtendBlock() {
  Store().BlockFirstColumn = 1;
  Store().BlockLastColumn = MaxLineLength;
}

void MarkWord() {
  int first = 0, last = 0;
  if (WordAtCursor(first, last)) {
    LineStore& s = Store();
    s.BlockFirstLine = s.BlockLastLine = Editor().CursorLine;
    s.BlockFirstColumn = S16(first);
    s.BlockLastColumn = S16(last);
  }
  RedrawText();
}

Paragraph ParagraphBounds() {
  const int cursor = Editor().CursorLine;
  if (IsEmptyLine(cursor)) return {};
  int first;
  if (cursor <= 1) {
    if (HoldsMark(1)) return {1, 1};
    first = 1;
  } else {
    first = cursor - 1;
  }
  int last = cursor;
  while (first > 1 && !HoldsMark(first) && !IsEmptyLine(first)) --first;
  if (IsEmptyLine(first) || HoldsMark(first)) ++first;
  while (last < MaxLines && !HoldsMark(last) && !IsEmptyLine(last)) ++last;
  // An empty line is left out, while a line holding the mark is the paragraph's last.
  if (IsEmptyLine(last)) --last;
  return {first, last};
}

void MarkParagraph() {
  const Paragraph p = ParagraphBounds();
  if (p.first > 0) {
    LineStore& s = Store();
    s.BlockFirstLine = S16(p.first);
    s.BlockLastLine = S16(p.last);
    s.BlockFirstColumn = 1;
    s.BlockLastColumn = MaxLineLength;
  }
  RedrawText();
}

void CopyBlock() { CopyOrMove(false); }
void MoveBlock() { CopyOrMove(true); }

void DeleteBlock() { ClearOrFill(' ', true); }

void FillBlock() {
  // The paragraph mark cannot stand inside a line; it fills as a blank, as F5 types it.
  const std::uint8_t c = Editor().CurrentAsciiChar;
  ClearOrFill(c == 255 ? ' ' : static_cast<char>(c), false);
}

void ReadBlock() {
  TextFilesState& files = TextFiles();
  LineStore& s = Store();
  EditorState& e = Editor();
  if (!files.BlockFileName.empty() && files.BlockFileName[0] == '\x1B') files.BlockFileName.clear();
  int i = e.CursorLine - 1;

  ui::InputLine("Block laden", std::string(MaxBlockFileName, 'X'), files.BlockFileName, MaxBlockFileName);
  files.BlockFileName = TrimName(files.BlockFileName);
  if (ui::DialogExit() == ui::ExitCancelled) {
    files.BlockFileName = ui::EscMarker();
  } else {
    if (files.BlockFileName.empty()) files.BlockFileName = "*.TXT";
    files.BlockFileName = ChooseFileFor(files.BlockFileName).substr(0, MaxBlockFileName);
  }
  const std::string name = files.BlockFileName;
  const std::string part = NamePart(name);
  std::string bytes;
  if (ui::IsEscMarker(name)) {
    // nothing chosen
  } else if (!platform::FileExists(name)) {
    ShowEditorMessage(part + " nicht gefunden!");
  } else if (platform::ReadWholeFile(name, bytes)) {
    s.BlockFirstColumn = 1;
    s.BlockFirstLine = S16(i);
    s.BlockLastColumn = MaxLineLength;
    WaitBox wait(part + " wird geladen");
    TextReader reader(std::move(bytes));
    while (!reader.AtEnd() && i <= MaxLines - 1 && !s.MemoryFullShown) {
      if (!InsertLines(i + 1, 1)) break;
      ++i;
      PutLine(i, reader.ReadLine());
    }
    s.BlockLastLine = S16(i);
    // The mark was set one line above the first inserted line and now steps onto it.
    s.BlockFirstLine = S16(s.BlockFirstLine + 1);
    // Closed here so that the message below does not open while the wait box is still up.
    wait.Close();
    if (!reader.AtEnd()) ShowEditorMessage(part + " konnte nicht ganz geladen werden");
  }
  ui::ReturnToStartDirectory();
}

void WriteBlock() { SaveText(true, Store().BlockFirstLine, Store().BlockLastLine, true); }

// The frame replaces the characters on the block's outermost cells and leaves the inside alone. In
// a block of one line the lower corners overwrite the upper ones.
void FrameBlock() {
  if (!BlockIsMarked()) return;
  if (ui::AskYesNoBack("Rahmen in dem markierten Block erstellen?") != 1) return;
  const LineStore& s = Store();
  const int c1 = s.BlockFirstColumn, c2 = s.BlockLastColumn;
  const int l1 = s.BlockFirstLine, l2 = s.BlockLastLine;
  SetChar(c1, l1, '\xDA');
  SetChar(c2, l1, '\xBF');
  SetChar(c1, l2, '\xC0');
  SetChar(c2, l2, '\xD9');
  for (int c = c1 + 1; c < c2; ++c) {
    SetChar(c, l1, '\xC4');
    SetChar(c, l2, '\xC4');
  }
  for (int l = l1 + 1; l < l2; ++l) {
    SetChar(c1, l, '\xB3');
    SetChar(c2, l, '\xB3');
  }
  RedrawText();
}

void GotoBlockBegin() {
  if (!BlockIsMarked()) return;
  EditorState& e = Editor();
  e.CursorColumn = Store().BlockFirstColumn;
  e.CursorLine = Store().BlockFirstLine;
  e.TopLine = S16(WindowTopFor(e.CursorLine));
}

void GotoBlockEnd() {
  if (!BlockIsMarked()) return;
  EditorState& e = Editor();
  e.CursorColumn = Store().BlockLastColumn;
  e.CursorLine = Store().BlockLastLine;
  e.TopLine = S16(WindowTopFor(e.CursorLine));
}

}  // namespace editor
