#pragma once
// The formatting commands: word wrap, tidying, justifying and centring lines, the margins,
// and re-flowing a paragraph or a block between the margins.
//
// Block formatting takes up to 200 line buffers of 141 bytes from the heap for one
// command, and only while at least 30001 bytes remain in one block. The re-flowed block
// must fit those buffers: when a block would give more output lines than there are
// buffers (short margins and long words can do that even when the size check let it
// pass), nothing is changed and the "zu groß" message is shown as for a block that fails
// the size check.

namespace editor {

inline constexpr int FormatBuffers = 200;
inline constexpr int FormatBufferBytes = 141;
inline constexpr long FormatHeapReserve = 30001;

void WrapLine();
void ReformatLine();
void FormatLine();
void CentreCursorLine();
void SetLeftMargin();
void SetRightMargin();
void ToggleJustify();
void FormatParagraph();
// check: the block must be marked (otherwise the message of BlockIsMarked).
void FormatBlock(bool check = true);
void ReformatBlock();
void CentreBlock();

}  // namespace editor
