/*
 * Implements the formatting commands on top of the line store and the pure line functions for
 * normalising, justifying, centring and flowing. Commands for one line read the cursor line,
 * transform it and write it back through StoreCursorLine; the simple block commands do the same
 * for each line through EveryBlockLine. FormatBlock instead copies the block out, flows it as a
 * whole and changes the text only once the result is known to fit. FormatParagraph reuses it by
 * setting the block marks to the paragraph.
 */
#include "editor/formatting.h"

#include <string>
#include <vector>

#include "editor/block_commands.h"
#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_format.h"
#include "editor/line_store.h"
#include "platform/heap.h"
#include "platform/window_toolkit.h"
#include "ui/message_box.h"
#include "ui/text_box.h"

namespace editor {
namespace {

std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

// The formatting buffers, charged to the heap for one command and always given back.
class FormatBufferBudget {
 public:
  FormatBufferBudget() {
    platform::HeapBudget& heap = platform::Heap();
    // The reserve is checked again before each buffer, so count() can end anywhere from 0 to 200;
    // only buffers really taken are counted, and the destructor gives back exactly those.
    while (count_ < FormatBuffers && heap.largestFreeBlock() >= FormatHeapReserve &&
           heap.take(FormatBufferBytes)) {
      ++count_;
    }
  }
  ~FormatBufferBudget() { platform::Heap().give(static_cast<std::int64_t>(count_) * FormatBufferBytes); }
  FormatBufferBudget(const FormatBufferBudget&) = delete;
  FormatBufferBudget& operator=(const FormatBufferBudget&) = delete;
  int count() const { return count_; }

 private:
  int count_ = 0;
};

void ShowTooLarge(unsigned capacity) {
  const std::string limit =
      "Der Block darf z.Z. nicht l\x84nger als " + platform::NumberText(static_cast<long>(capacity), 3) + " sein!";
  ShowEditorMessage({" ", "Der von Ihnen gew\x84hlte Block zur Formatierung ist zu gro\xE1 !", limit});
}

// Replaces each whole line of the marked block by f of its text, ignoring the block's columns.
// Line numbers are held within 1 to MaxLines; without a marked block only the redraw happens.
template <typename LineFunction>
void EveryBlockLine(LineFunction f) {
  {
    ui::OpenTextBox("Bitte warten");
    const LineStore& s = Store();
    if (BlockMarked()) {
      for (int l = std::max<int>(s.BlockFirstLine, 1); l <= std::min<int>(s.BlockLastLine, MaxLines); ++l) {
        PutLine(l, f(GetLine(l)));
      }
    }
    ui::CloseTextBox();
  }
  RedrawText();
}

void StoreCursorLine(const std::string& line) {
  PutLine(Editor().CursorLine, line);
  ShowCursorLine();
}

}  // namespace

void WrapLine() {
  EditorState& e = Editor();
  const std::string s = GetLine(e.CursorLine);
  if (NormaliseLine(s, 1).wordCount < 2) return;  // one long word is not wrapped
  // Walks back from the character before the cursor to the nearest blank; after the increment
  // below, w is the column where the last word starts.
  int w = std::min<int>(e.CursorColumn - 1, MaxLineLength);
  while (w > 0 && s[static_cast<std::size_t>(w - 1)] != ' ') --w;
  ++w;
  const std::string tail = TrimRight(std::string_view(s).substr(static_cast<std::size_t>(w - 1)));

  // The line is inserted before anything else changes, so a refusal leaves both text and cursor as
  // they were.
  if (!InsertLines(e.CursorLine + 1, 1)) return;  // the text is full: the line stays long
  ++e.CursorLine;
  PutLine(e.CursorLine, std::string(static_cast<std::size_t>(e.LeftTextMargin - 1), ' ') + tail);
  // Keeps the cursor at the same place within the moved word: with left margin 10, cursor 72 and a
  // word starting at 69, it lands on 10 + 72 - 69 = 13, just after the three typed letters.
  e.CursorColumn = S16(e.LeftTextMargin + e.CursorColumn - w);

  std::string old = s;
  // Blanks the old line from the moved word to its end, so that justifying sees only the words
  // that stay.
  old.replace(static_cast<std::size_t>(w - 1), std::string::npos, static_cast<std::size_t>(MaxLineLength - w + 1), ' ');
  if (e.JustifyMode) old = JustifyLine(old, e.LeftTextMargin, e.RightTextMargin);
  PutLine(e.CursorLine - 1, old);
  RedrawText();
}

void ReformatLine() {
  StoreCursorLine(NormaliseLine(GetLine(Editor().CursorLine), Editor().LeftTextMargin).line);
}

void FormatLine() {
  const EditorState& e = Editor();
  StoreCursorLine(JustifyLine(GetLine(e.CursorLine), e.LeftTextMargin, e.RightTextMargin));
}

void CentreCursorLine() {
  const EditorState& e = Editor();
  StoreCursorLine(CentreLine(GetLine(e.CursorLine), e.LeftTextMargin, e.RightTextMargin));
}

void SetLeftMargin() {
  EditorState& e = Editor();
  // A column at or beyond the right margin is ignored without a message, which keeps the left
  // margin below the right one.
  if (e.CursorColumn < e.RightTextMargin) e.LeftTextMargin = static_cast<std::uint8_t>(e.CursorColumn);
  ShowFullStatus();
}

void SetRightMargin() {
  EditorState& e = Editor();
  if (e.LeftTextMargin < e.CursorColumn && e.CursorColumn <= MaxLineLength)
    e.RightTextMargin = static_cast<std::uint8_t>(e.CursorColumn);
  ShowFullStatus();
}

void ToggleJustify() {
  Editor().JustifyMode = !Editor().JustifyMode;
  ShowFullStatus();
}

void FormatParagraph() {
  const Paragraph p = ParagraphBounds();
  if (p.first == 0) return;
  LineStore& s = Store();
  // The paragraph takes over the block marks, so a block marked earlier is lost; HideBlock runs
  // afterwards even when the formatting was refused.
  s.BlockFirstLine = S16(p.first);
  s.BlockLastLine = S16(p.last);
  s.BlockFirstColumn = 1;
  s.BlockLastColumn = MaxLineLength;
  FormatBlock(true);
  HideBlock();
  RedrawText();
}

void FormatBlock(bool check) {
  const EditorState& e = Editor();
  LineStore& s = Store();
  // Held for the whole function, so every return below gives the buffers back.
  const FormatBufferBudget buffers;
  if (buffers.count() == 0) {
    ShowEditorMessage("Keine Blockformatierung m\x94glich!");
    return;
  }
  const int left = e.LeftTextMargin, right = e.RightTextMargin;
  for (int l = s.BlockFirstLine; l <= s.BlockLastLine; ++l) {
    // With margins 10 and 70 a word of 60 characters passes and one of 61 stops the command before
    // any line is changed.
    if (LongestWord(GetLine(l)) > right - left) {
      ShowEditorMessage({"Blockformatierung nicht m\x94glich!",
                 "In einer Zeile ist ein Wort gr\x94\xE1" "er als die Textbegrenzung!"});
      return;
    }
  }
  if (check && !BlockIsMarked()) return;
  if (!BlockMarked()) return;
  if (right - left < 20) {
    ShowEditorMessage("Block ist zu schmal");
    return;
  }
  // With margins 10 and 70 and all 200 buffers this is 60 * 200 / 140 = 85. A larger distance
  // between first and last line is refused, and the message then names 75.
  unsigned capacity = static_cast<unsigned>(right - left) * static_cast<unsigned>(buffers.count()) / 140u;
  if (s.BlockLastLine - s.BlockFirstLine > static_cast<int>(capacity)) {
    if (capacity > 10) capacity -= 10;
    ShowTooLarge(capacity);
    return;
  }

  const bool wait = s.BlockLastLine - s.BlockFirstLine > 5;
  if (wait) ui::OpenTextBox("Bitte warten");
  auto closeWait = [&] {
    if (wait) ui::CloseTextBox();
  };
  std::vector<std::string> input;
  input.reserve(static_cast<std::size_t>(s.BlockLastLine - s.BlockFirstLine + 1));
  // The flow works on copies, so a result that does not fit can be dropped with the text
  // untouched.
  for (int l = s.BlockFirstLine; l <= s.BlockLastLine; ++l) input.push_back(GetLine(l));
  FlowResult flow = FlowLines(input, left, right, static_cast<std::size_t>(buffers.count()));
  if (!flow.ok) {
    closeWait();
    ShowTooLarge(capacity > 10 ? capacity - 10 : capacity);
    return;
  }
  const int produced = static_cast<int>(flow.lines.size());
  const int old = s.BlockLastLine - s.BlockFirstLine + 1;
  // Which of the old lines go does not matter, as those left are overwritten below: 5 lines
  // flowing into 3 lose 2 and the other 3 are refilled.
  if (old > produced) DeleteLines(s.BlockFirstLine, old - produced);
  // Extra lines are made before any line is overwritten, so a full text store leaves the old block
  // intact.
  if (old < produced && !InsertLines(s.BlockLastLine + 1, produced - old)) {
    closeWait();
    return;
  }
  for (int k = 1; k <= produced; ++k) PutLine(s.BlockFirstLine + k - 1, flow.lines[static_cast<std::size_t>(k - 1)]);
  // The marks follow the new shape of the block, from margin to margin and down to the last line
  // produced.
  s.BlockFirstColumn = static_cast<std::int16_t>(left);
  s.BlockLastColumn = static_cast<std::int16_t>(right);
  s.BlockLastLine = S16(s.BlockFirstLine + produced - 1);
  closeWait();
  RedrawText();
}

void ReformatBlock() {
  const int left = Editor().LeftTextMargin;
  EveryBlockLine([left](const std::string& line) { return NormaliseLine(line, left).line; });
}

void CentreBlock() {
  const int left = Editor().LeftTextMargin, right = Editor().RightTextMargin;
  EveryBlockLine([left, right](const std::string& line) { return CentreLine(line, left, right); });
}

}  // namespace editor
