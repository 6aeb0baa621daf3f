#pragma once
// The pure line functions of formatting: tidying, justifying and centring one line of
// 140 characters, and re-flowing a run of lines between two margins. Columns are 1-based
// text columns; every result is padded with blanks to exactly 140 characters.

#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct NormalisedLine {
  std::string line;   // 140 characters
  int wordCount = 0;  // words of at least two characters
};

// The words of s separated by single blanks, the first one at column indent.
NormalisedLine NormaliseLine(std::string_view s, int indent);
// s tidied and, unless it is a paragraph's last line or already too long, spread with
// blanks between its words until its last character stands in column right.
std::string JustifyLine(std::string_view s, int left, int right);
// s centred between the margins left and right.
std::string CentreLine(std::string_view s, int left, int right);
// The length of the longest word of s.
int LongestWord(std::string_view s);

// The output of re-flowing a run of lines: justified lines, the last one tidied and
// ended by the paragraph mark. Empty (ok false) when more than maxLines would result.
struct FlowResult {
  bool ok = false;
  std::vector<std::string> lines;
};
// Requires right - left >= 1 and no word longer than right - left (the caller checks).
FlowResult FlowLines(const std::vector<std::string>& input, int left, int right,
                     std::size_t maxLines);

}  // namespace editor
