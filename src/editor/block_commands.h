#pragma once
// The block commands: marking, copying, moving, deleting, filling, reading and writing a
// block, framing it, and jumping to its corners. A block whose columns are exactly 1..140
// is a whole-line block and is copied, moved and deleted line by line through the line
// table; any other block is handled cell by cell.

namespace editor {

// True when a block is marked; otherwise "Es ist kein Block markiert!".
bool BlockIsMarked();

void MarkBlockBegin();
void MarkBlockEnd();
void ExtendBlock();
void MarkWord();
void MarkParagraph();
void CopyBlock();
void MoveBlock();
void DeleteBlock();
void FillBlock();
void ReadBlock();
void WriteBlock();
void FrameBlock();
void GotoBlockBegin();
void GotoBlockEnd();

struct Paragraph {
  int first = 0;  // 0: no paragraph (the cursor line is empty)
  int last = 0;
};
// The paragraph around the cursor line: behind the previous paragraph mark or empty line,
// up to the line holding its own mark or the line before the next empty one.
Paragraph ParagraphBounds();

}  // namespace editor
