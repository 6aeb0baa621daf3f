/*
 * Moves the cursor and edits the text around it. An editing command fetches the line with GetLine,
 * changes the string, stores it with PutLine and usually redraws, while the cursor, window and
 * margins live in the shared editor state. Columns count from 1 and string positions from 0, hence
 * the many "- 1". Typing, inserting the date or time, and joining lines ask Fits before storing
 * anything, so a refused command leaves text and cursor as they were.
 */
#include "editor/editing_commands.h"

#include <algorithm>
#include <cstdio>

#include "editor/editor_hooks.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "platform/clock.h"

namespace editor {

namespace {

EditorState& E() { return Editor(); }

// The line as it will be stored: any paragraph mark moved behind the text, not yet cut.
std::string WithMarkAtEnd(std::string s) {
  // With # as the mark, "ab#cd" becomes "ab cd#". Several marks shrink to one, and trimming
  // removes the blank left by a mark that already stood at the end.
  if (s.find(ParagraphMark) == std::string::npos) return s;
  std::replace(s.begin(), s.end(), ParagraphMark, ' ');
  s = TrimRight(s);
  s.push_back(ParagraphMark);
  return s;
}

// True when the line loses no text when cut to 140 characters.
bool Fits(const std::string& s) { return TrimRight(WithMarkAtEnd(s)).size() <= static_cast<std::size_t>(MaxLineLength); }

void Refuse() { platform::WarningBeep(); }

std::string Insert(std::string s, int column, std::string_view text) {
  // string::insert throws for a position behind the end of the string, so the line is padded
  // first.
  s = PadLine(s);
  s.insert(static_cast<std::size_t>(column - 1), text);
  return s;
}

}  // namespace

void TypeCharacter(char c) {
  EditorState& e = E();
  std::string s = GetLine(e.CursorLine);
  // Removing the character under the cursor first turns the insertion below into a replacement.
  // Typing X in column 2 of "abc" gives "aXc" here and "aXbc" in insert mode.
  if (e.OverwriteMode) {
    s.erase(static_cast<std::size_t>(e.CursorColumn - 1), 1);
    s.push_back(' ');
  }
  s.insert(static_cast<std::size_t>(e.CursorColumn - 1), 1, c);
  if (!Fits(s)) {
    Refuse();
    return;
  }
  s = PadLine(WithMarkAtEnd(s));
  PutLine(e.CursorLine, s);
  ++e.CursorColumn;
  // Wraps only when the cursor steps exactly over the margin: with margin 70, typing in column 70
  // wraps, typing in column 80 does not. The wrap may change text and cursor line, so the line is
  // fetched again.
  if (e.CursorColumn == e.RightTextMargin + 1 && Hooks().wrapLine) {
    Hooks().wrapLine();
    s = GetLine(e.CursorLine);
  }
  if (e.CursorLine > e.TopLine + e.ScreenRows - 4) ScrollDown();
  ShowLine(ScreenRowOf(e.CursorLine), e.CursorLine, s);
}

// These four check no limits. The key loop brings the cursor back into range afterwards.
void CursorLeft() { --E().CursorColumn; }
void CursorRight() { ++E().CursorColumn; }
void CursorUp() { --E().CursorLine; }
void CursorDown() { ++E().CursorLine; }

void PageUp() {
  EditorState& e = E();
  // With 25 rows a page is 20 lines, two fewer than the window shows, so some context stays
  // visible. Cursor and window move by the same amount, which keeps the cursor on its screen row.
  const int page = e.ScreenRows - 5;
  if (e.TopLine > page) {
    e.CursorLine = static_cast<std::int16_t>(e.CursorLine - page);
    e.TopLine = static_cast<std::int16_t>(e.TopLine - page);
    RedrawText();
  } else {
    TextStart();
  }
}

void PageDown() {
  EditorState& e = E();
  const int page = e.ScreenRows - 5;
  // The step is five less than ScreenRows, so this test keeps the cursor line below MaxLines.
  if (e.CursorLine < MaxLines - e.ScreenRows) {
    e.CursorLine = static_cast<std::int16_t>(e.CursorLine + page);
    e.TopLine = static_cast<std::int16_t>(e.TopLine + page);
    RedrawText();
  }
}

void LineStart() {
  EditorState& e = E();
  const std::string s = GetLine(e.CursorLine);
  const auto first = s.find_first_not_of(' ');
  // A blank line has no first character, so the cursor goes to the left margin.
  e.CursorColumn = first == std::string::npos ? e.LeftTextMargin : static_cast<std::int16_t>(first + 1);
}

void LineEnd() {
  EditorState& e = E();
  const int length = static_cast<int>(TrimRight(GetLine(e.CursorLine)).size());
  // Behind the last character, but in a full line on column 140 itself.
  e.CursorColumn = static_cast<std::int16_t>(std::min(length + 1, MaxLineLength));
}

// The jumps redraw at once: the window moved.
void TextStart() {
  EditorState& e = E();
  e.CursorColumn = e.LeftTextMargin;
  e.CursorLine = 1;
  e.TopLine = 1;
  RedrawText();
}

void TextEnd() {
  EditorState& e = E();
  e.CursorLine = static_cast<std::int16_t>(Store().LineCount);
  e.TopLine = static_cast<std::int16_t>(WindowTopFor(e.CursorLine));
  RedrawText();
}

void WordLeft() {
  EditorState& e = E();
  const std::string s = GetLine(e.CursorLine);
  int c = std::clamp<int>(e.CursorColumn, 1, MaxLineLength);
  auto at = [&](int column) { return s[static_cast<std::size_t>(column - 1)]; };
  // Steps off the current character, back over blanks, then back over the word. In "x ab cd"
  // column 6 leads to the blank in column 2.
  if (c > 1) --c;
  while (at(c) == ' ' && c > 1) --c;
  while (at(c) != ' ' && c > 1) --c;
  // The loop stopped on the blank before the word, so the word starts one further: column 3 in
  // that example. At column 1 there is nothing to step back over.
  if (c != 1) ++c;
  e.CursorColumn = static_cast<std::int16_t>(c);
}

void WordRight() {
  EditorState& e = E();
  const std::string s = GetLine(e.CursorLine);
  // n is the last text column; without a further word the cursor stops there, and behind the text
  // it does not move.
  const int n = static_cast<int>(TrimRight(s).size());
  int c = std::clamp<int>(e.CursorColumn, 1, MaxLineLength);
  auto at = [&](int column) { return s[static_cast<std::size_t>(column - 1)]; };
  while (c < n && at(c) != ' ') ++c;
  while (c < n && at(c) == ' ') ++c;
  e.CursorColumn = static_cast<std::int16_t>(c);
}

void Tabulator() {
  EditorState& e = E();
  const int c = std::clamp<int>(e.CursorColumn, 1, MaxLineLength);
  // The next multiple of ten: 7 gives 10, and 10 gives 20. A word start in the line above wins if
  // it comes sooner: from column 3 under "Name  Ort" the cursor goes to 7.
  int stop = c / 10 * 10 + 10;
  if (e.CursorLine > 1) {
    const std::string above = GetLine(e.CursorLine - 1);
    auto at = [&](int column) { return above[static_cast<std::size_t>(column - 1)]; };
    int k = c;
    while (k < MaxLineLength && at(k) != ' ') ++k;
    while (k < MaxLineLength && at(k) == ' ') ++k;
    if (k < stop) stop = k;
  }
  e.CursorColumn = static_cast<std::int16_t>(stop);
}

void ScrollWindowUp() {
  const EditorState& e = E();
  // Not when the cursor is on the window's last line, since scrolling would push it out of view.
  if (e.TopLine > 1 && e.CursorLine < e.TopLine + e.ScreenRows - 4) ScrollUp();
}

void ScrollWindowDown() {
  const EditorState& e = E();
  if (e.TopLine < e.CursorLine) ScrollDown();
}

void NewLine() {
  EditorState& e = E();
  if (e.OverwriteMode) {
    e.CursorColumn = e.LeftTextMargin;
    ++e.CursorLine;
  } else {
    // Room is made first; if that fails, nothing has been changed yet.
    if (!InsertLines(e.CursorLine + 1, 1)) return;
    const std::string s = GetLine(e.CursorLine);
    const auto split = static_cast<std::size_t>(e.CursorColumn - 1);
    const std::string rest = s.substr(split);
    // The indent gives way where the rest of the line would not fit behind it.
    const int restLength = static_cast<int>(TrimRight(WithMarkAtEnd(rest)).size());
    // With left margin 11 the indent is 10, but a rest of 135 characters leaves room for only 5.
    const int indent = std::clamp(std::min(e.LeftTextMargin - 1, MaxLineLength - restLength), 0, MaxLineLength);
    PutLine(e.CursorLine + 1, std::string(static_cast<std::size_t>(indent), ' ') + rest);
    PutLine(e.CursorLine, s.substr(0, split));
    ++e.CursorLine;
    e.CursorColumn = e.LeftTextMargin;
  }
  // In both modes the line just left ends a paragraph. A mark behind the split has moved down with
  // the rest, so with # as the mark, splitting "abcd#" after "ab" gives "ab#" and "cd#".
  const int left = e.CursorLine - 1;
  if (left >= 1) {
    std::string s = GetLine(left);
    std::replace(s.begin(), s.end(), ParagraphMark, ' ');
    s = TrimRight(s);
    s.push_back(ParagraphMark);
    PutLine(left, s);
  }
  RedrawText();
}

void DeleteLeft() {
  EditorState& e = E();
  if (e.CursorColumn <= 1) {
    if (e.CursorLine <= 1) return;
    const std::string previous = TrimRight(GetLine(e.CursorLine - 1));
    const std::string joined = previous + GetLine(e.CursorLine);
    if (!Fits(joined)) {
      Refuse();
      return;
    }
    PutLine(e.CursorLine - 1, joined);
    DeleteLines(e.CursorLine, 1);
    --e.CursorLine;
    // The cursor lands on the seam: behind "abc" that is column 4.
    e.CursorColumn = static_cast<std::int16_t>(previous.size() + 1);
    RedrawText();
    return;
  }
  --e.CursorColumn;
  // With true, nothing is joined when the cursor stands behind the text; it then just moves left.
  DeleteChar(true);
}

void DeleteChar(bool fromDeleteLeft) {
  EditorState& e = E();
  std::string s = GetLine(e.CursorLine);
  const int length = static_cast<int>(TrimRight(s).size());
  if (length >= e.CursorColumn || fromDeleteLeft) {
    s.erase(static_cast<std::size_t>(e.CursorColumn - 1), 1);
    s.push_back(' ');
    PutLine(e.CursorLine, s);
    ShowCursorLine();
  } else {
    JoinNextLine();
  }
}

void JoinNextLine() {
  EditorState& e = E();
  const std::string current = TrimRight(GetLine(e.CursorLine));
  if (current.empty()) {
    DeleteLines(e.CursorLine, 1);
  } else {
    // Joins directly behind the text, wherever the cursor is. Blanks at the start of the next line
    // stay in between.
    const std::string joined = current + GetLine(e.CursorLine + 1);
    if (!Fits(joined)) {
      Refuse();
      return;
    }
    PutLine(e.CursorLine, joined);
    DeleteLines(e.CursorLine + 1, 1);
  }
  RedrawText();
}

void DeleteWord() {
  EditorState& e = E();
  std::string s = GetLine(e.CursorLine);
  // Deletes from the cursor, not from the start of the word, and includes the blanks behind it. In
  // "foo bar baz" column 5 gives "foo baz", column 6 "foo bbaz".
  const auto from = static_cast<std::size_t>(e.CursorColumn - 1);
  std::size_t to = from;
  while (to < s.size() && s[to] != ' ') ++to;
  while (to < s.size() && s[to] == ' ') ++to;
  s.erase(from, to - from);
  PutLine(e.CursorLine, PadLine(s));
  RedrawText();
}

void InsertLine() {
  if (InsertLines(E().CursorLine, 1)) RedrawText();
}

void DeleteLine() {
  DeleteLines(E().CursorLine, 1);
  RedrawText();
}

void DeleteToLineEnd() {
  EditorState& e = E();
  PutLine(e.CursorLine, GetLine(e.CursorLine).substr(0, static_cast<std::size_t>(e.CursorColumn - 1)));
}

void RestoreLine() {
  EditorState& e = E();
  // The single byte FF stands for no saved line.
  if (e.SavedLine == "\xFF") return;
  PutLine(e.CursorLine, e.SavedLine);
  RedrawText();
}

void ToggleInsert() {
  E().OverwriteMode = !E().OverwriteMode;
  ShowFullStatus();
}

// Only blanks separate words, so punctuation belongs to them. In "ab cde" column 5 gives 4 and 6.
// On false, first and last stay untouched.
bool WordAtCursor(int& first, int& last) {
  const EditorState& e = E();
  const std::string s = TrimRight(GetLine(e.CursorLine));
  const int c = e.CursorColumn;
  if (c < 1 || c > static_cast<int>(s.size()) || s[static_cast<std::size_t>(c - 1)] == ' ') return false;
  first = c;
  while (first > 1 && s[static_cast<std::size_t>(first - 2)] != ' ') --first;
  last = c;
  while (last < static_cast<int>(s.size()) && s[static_cast<std::size_t>(last)] != ' ') ++last;
  return true;
}

namespace {

void ChangeWordCase(char from, char to, int shift) {
  EditorState& e = E();
  std::string s = GetLine(e.CursorLine);
  int first = 0, last = 0;
  if (WordAtCursor(first, last)) {
    for (int i = first; i <= last; ++i) {
      char& ch = s[static_cast<std::size_t>(i - 1)];
      // Only the letters from..to change; digits and umlauts stay as they are.
      if (ch >= from && ch <= to) ch = static_cast<char>(ch + shift);
    }
  }
  PutLine(e.CursorLine, s);
  RedrawText();
}

void InsertText(const std::string& text) {
  EditorState& e = E();
  const std::string s = Insert(GetLine(e.CursorLine), e.CursorColumn, text);
  if (!Fits(s)) {
    Refuse();
    return;
  }
  // Date and time have 8 characters, so the cursor ends one column beyond the place right behind
  // them: from column 10 it goes to 19.
  e.CursorColumn = static_cast<std::int16_t>(std::min(e.CursorColumn + 9, MaxLineLength));
  PutLine(e.CursorLine, WithMarkAtEnd(s));
  RedrawText();
}

}  // namespace

void WordUpperCase() { ChangeWordCase('a', 'z', 'A' - 'a'); }
void WordLowerCase() { ChangeWordCase('A', 'Z', 'a' - 'A'); }

std::string DateText() {
  const platform::Date d = platform::Today();
  char text[16];
  // The remainders keep each part to two digits, so 2024 becomes "24".
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", d.day % 100, d.month % 100, d.year % 100);
  return text;
}

std::string TimeText() { return platform::TimeText(); }

void InsertDate() { InsertText(DateText()); }
void InsertTime() { InsertText(TimeText()); }

bool LineFits(const std::string& line) { return Fits(line); }

}  // namespace editor
