#pragma once
// The print engine: every printed line goes through PrintLine, which adds the left margin,
// translates the characters through the driver's table, replaces dot commands by their
// control codes, wraps control characters in the codes of entries 16 and 17 and ends the
// line with CR LF. Pages are laid out by counting lines; no form feed is sent.

#include <functional>
#include <string>
#include <string_view>

namespace printing {

// The marked block, in text lines and text columns (both from 1).
struct BlockBounds {
  int firstLine = 0, lastLine = 0;
  int firstColumn = 1, lastColumn = 140;
};

// What the engine needs from the editor's text; the editor installs it at start-up.
struct PrintSource {
  std::function<int()> LastLine;            // number of the last text line
  std::function<std::string(int)> GetLine;  // line n, blank-padded or not
  // True when a block is marked; otherwise the editor's block check shows its message.
  std::function<bool()> CheckBlock;
  std::function<BlockBounds()> Block;
};

struct EngineState {
  PrintSource source;
  std::function<void(std::string_view)> LineOutputHook;
};

EngineState& Engine();
// Fresh state: no text source, LineOutputHook = PrintLine.
void ResetEngineModule();
void InstallPrintSource(PrintSource source);

std::string ControlCodeString(int n);
void PrintLine(std::string_view line);
void TranslateAndSend(std::string_view line);
bool PrintText(bool ask);
void PrintBlock();
void PrintScreenRegion(int x1, int y1, int x2, int y2);

// A text line as it is printed: without trailing blanks and without the paragraph mark,
// which is the editor's and not the text's.
std::string PrintableTextLine(std::string_view line);

}  // namespace printing
