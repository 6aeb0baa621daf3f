#include "editor/line_store.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "platform/heap.h"
#include "ui/message_box.h"

namespace editor {

namespace {

const std::string kTextMemoryFull = "Textspeicher voll!";

bool ValidReference(int n) { return n >= 1 && n <= LineTableSlots; }

// True when a block was freed.
bool FreeBlock(int n) {
  LineStore& store = Store();
  if (!ValidReference(n) || n >= static_cast<int>(store.LineTable.size())) return false;
  LineBlock& block = store.LineTable[n];
  if (!block) return false;
  platform::Heap().give(block[0]);
  block.reset();
  return true;
}

void ShowStoreMessage(std::string_view text) {
  LineStore& store = Store();
  if (store.showMessage)
    store.showMessage(text);
  else
    ui::ShowMessage(text);
}

void EnsureTable() {
  if (Store().LineTable.empty()) AllocateLineTable();
}

}  // namespace

LineStore& Store() {
  static LineStore store;
  return store;
}

void ResetLineStore() {
  LineStore& store = Store();
  for (int n = 1; n < static_cast<int>(store.LineTable.size()); ++n) FreeBlock(n);
  if (!store.LineTable.empty()) platform::Heap().give(LineTableBytes);
  LineStore fresh;
  fresh.showFreeMemory = std::move(store.showFreeMemory);
  fresh.showMessage = std::move(store.showMessage);
  store = std::move(fresh);
}

const std::string& BlankLine() {
  static const std::string blank(MaxLineLength, ' ');
  return blank;
}

void AllocateLineTable() {
  LineStore& store = Store();
  if (!store.LineTable.empty()) return;
  // The table is taken once, after the start-up memory check, so it always fits.
  platform::Heap().take(LineTableBytes);
  store.LineTable.resize(LineTableSlots + 1);
}

std::string TrimRight(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string PadLine(std::string_view s) {
  std::string line(s.substr(0, MaxLineLength));
  line.resize(MaxLineLength, ' ');
  return line;
}

std::string StoredLine(int n) {
  LineStore& store = Store();
  if (n < 1 || n > MaxLines || n >= static_cast<int>(store.LineTable.size())) return {};
  const LineBlock& block = store.LineTable[n];
  if (!block) return {};
  return std::string(reinterpret_cast<const char*>(block.get() + 2), block[1]);
}

std::string GetLine(int n) { return PadLine(StoredLine(n)); }

void PutLine(int n, std::string_view text) {
  if (n < 1 || n > LineTableSlots) return;
  EnsureTable();
  if (n > MaxLines) {
    // GetLine and saving never see these references: storing there would hide text.
    FreeBlock(n);
    return;
  }
  LineStore& store = Store();
  std::string s(text.substr(0, MaxLineLength));
  if (n % 64 == 0 && store.showFreeMemory) store.showFreeMemory();
  // Text that goes away is a change too: a line emptied or deleted must not be lost
  // at the end without the question whether to save.
  if (FreeBlock(n)) store.TextModified = true;
  s = TrimRight(s);
  if (s.empty()) {
    if (n == store.LineCount && n > 1) --store.LineCount;
    return;
  }
  if (s.find(ParagraphMark) != std::string::npos) {
    std::replace(s.begin(), s.end(), ParagraphMark, ' ');
    s = TrimRight(s);
    s.push_back(ParagraphMark);
    if (s.size() > static_cast<std::size_t>(MaxLineLength)) s.resize(MaxLineLength);
  }
  const int size = static_cast<int>(s.size()) + 2;
  // The reserve must still be free once the line is stored.
  if (platform::Heap().largestFreeBlock() - size < StoreReserve || !platform::Heap().take(size)) {
    if (!store.MemoryFullShown) ShowStoreMessage(kTextMemoryFull);
    store.MemoryFullShown = true;
  } else {
    LineBlock block(new std::uint8_t[size]);
    block[0] = static_cast<std::uint8_t>(size);
    block[1] = static_cast<std::uint8_t>(s.size());
    std::copy(s.begin(), s.end(), block.get() + 2);
    store.LineTable[n] = std::move(block);
    store.MemoryFullShown = false;
    store.TextModified = true;
  }
  if (store.LineCount < n) store.LineCount = static_cast<std::uint16_t>(n);
}

void MoveLine(int from, int to) {
  if (!ValidReference(to) || from == to) return;
  EnsureTable();
  LineStore& store = Store();
  if (FreeBlock(to)) store.TextModified = true;
  if (ValidReference(from) && store.LineTable[from]) {
    store.LineTable[to] = std::move(store.LineTable[from]);
    store.TextModified = true;  // text shifted by inserting or deleting lines
  }
  if (store.LineCount < to) store.LineCount = static_cast<std::uint16_t>(to);
  if (from == store.LineCount) --store.LineCount;
}

int LastNonEmptyLine() {
  int n = std::min<int>(Store().LineCount, MaxLines);
  while (n > 1 && StoredLine(n).empty()) --n;
  return n;
}

bool InsertLines(int at, int count) {
  if (count < 1) return true;
  if (at < 1) at = 1;
  LineStore& store = Store();
  if (at > MaxLines) {
    ShowStoreMessage(kTextMemoryFull);
    return false;
  }
  if (store.LineCount + count > MaxLines) {
    // Only real text counts: empty lines at the end are dropped from the count first.
    const int last = LastNonEmptyLine();
    if (at <= last && last + count > MaxLines) {
      ShowStoreMessage(kTextMemoryFull);
      return false;
    }
    store.LineCount = static_cast<std::uint16_t>(last);
  }
  for (int i = store.LineCount; i >= at; --i) MoveLine(i, i + count);
  for (int i = at + count - 1; i >= at; --i) PutLine(i, BlankLine());
  if (store.BlockFirstLine >= at && store.BlockFirstLine < MaxLines) ++store.BlockFirstLine;
  if (store.BlockLastLine >= at && store.BlockLastLine < MaxLines) ++store.BlockLastLine;
  return true;
}

void DeleteLines(int at, int count) {
  LineStore& store = Store();
  if (count < 1 || at < 1 || at > store.LineCount) return;
  if (at > store.LineCount - count) count = store.LineCount - at + 1;
  const int last = store.LineCount;
  for (int i = at; i <= last; ++i) MoveLine(i + count, i);
  for (int i = last; i >= last - count + 1; --i) PutLine(i, BlankLine());
  if (store.BlockFirstLine == at && store.BlockLastLine == at) HideBlock();
  if (store.BlockFirstLine > at) --store.BlockFirstLine;
  if (store.BlockLastLine >= at) --store.BlockLastLine;
}

void SetChar(int column, int n, char c) {
  if (column < 1 || column > MaxLineLength) return;
  std::string s = GetLine(n);
  // The paragraph mark stands behind the text, not in a cell: a character written where
  // the mark happens to stand must not wipe out the end of the paragraph.
  const std::size_t mark = s.find(ParagraphMark);
  if (mark != std::string::npos && c != ParagraphMark) {
    s[mark] = ' ';
    s[static_cast<std::size_t>(column - 1)] = c;
    s = TrimRight(s);
    if (s.size() < static_cast<std::size_t>(MaxLineLength)) s.push_back(ParagraphMark);
    PutLine(n, s);
    return;
  }
  s[static_cast<std::size_t>(column - 1)] = c;
  PutLine(n, s);
}

void ClearText() {
  LineStore& store = Store();
  for (int n = 1; n < static_cast<int>(store.LineTable.size()); ++n) FreeBlock(n);
  store.LineCount = 1;
  HideBlock();
  EditorState& editor = Editor();
  // The copy for Ctrl-Q L belongs to the text just cleared: never restore it into another.
  editor.SavedLine = "\xFF";
  editor.TopLine = 1;
  editor.CursorColumn = 10;
  editor.CursorLine = 1;
}

void HideBlock() {
  LineStore& store = Store();
  store.BlockFirstLine = 2;
  store.BlockLastLine = 1;
  store.BlockFirstColumn = 2;
  store.BlockLastColumn = 1;
}

bool BlockMarked() {
  const LineStore& store = Store();
  return store.BlockLastLine >= store.BlockFirstLine && store.BlockLastColumn >= store.BlockFirstColumn;
}

}  // namespace editor
