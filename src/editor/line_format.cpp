#include "editor/line_format.h"

#include <algorithm>

#include "editor/line_store.h"

namespace editor {
namespace {

// Column c (1-based) of a 140-character line; columns outside read as a blank.
char At(const std::string& t, int c) {
  return (c >= 1 && c <= MaxLineLength) ? t[c - 1] : ' ';
}

// Inserts a blank at column c, the line keeps its 140 characters.
void InsertBlankAt(std::string& t, int c) {
  if (c < 1 || c > MaxLineLength) return;
  t.insert(t.begin() + (c - 1), ' ');
  t.resize(MaxLineLength);
}

}  // namespace

NormalisedLine NormaliseLine(std::string_view s, int indent) {
  const std::string padded = PadLine(s);
  NormalisedLine out;
  std::string result(static_cast<std::size_t>(std::clamp(indent - 1, 0, MaxLineLength)), ' ');
  int i = 1;
  while (i <= MaxLineLength) {
    while (i <= MaxLineLength && padded[i - 1] == ' ') ++i;
    const int start = i;
    while (i <= MaxLineLength && padded[i - 1] != ' ') ++i;
    const int end = i;
    if (end - start > 1) ++out.wordCount;
    if (result.size() < MaxLineLength) {
      result.append(padded, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start));
      result.push_back(' ');
      if (result.size() > MaxLineLength) result.resize(MaxLineLength);
    }
    ++i;
  }
  out.line = PadLine(result);
  return out;
}

std::string JustifyLine(std::string_view s, int left, int right) {
  NormalisedLine n = NormaliseLine(s, left);
  std::string t = std::move(n.line);
  bool ok = n.wordCount > 1;
  for (int c = right + 1; c <= MaxLineLength; ++c) {
    if (At(t, c) != ' ') ok = false;
  }
  if (!ok || t.find(ParagraphMark) != std::string::npos) return t;
  if (right < 1 || right > MaxLineLength) return t;

  bool flag = true;  // in a run of blanks
  int passes = 0;
  while (At(t, right) == ' ' && passes < right - left + 1) {
    ++passes;
    for (int i = right + 1; i >= left; --i) {
      if (flag && At(t, i) != ' ') flag = false;
      if (!flag && At(t, i) == ' ' && At(t, right) == ' ') {
        flag = true;
        InsertBlankAt(t, i);
      }
      if (At(t, i) != ' ') flag = false;
    }
  }
  return t;
}

std::string CentreLine(std::string_view s, int left, int right) {
  const std::string padded = PadLine(s);
  const std::size_t first = padded.find_first_not_of(' ');
  std::string t(static_cast<std::size_t>(std::clamp(left - 1, 0, MaxLineLength)), ' ');
  if (first != std::string::npos) {
    const std::size_t last = padded.find_last_not_of(' ');
    t.append(padded, first, last - first + 1);
  }
  if (t.size() > MaxLineLength) t.resize(MaxLineLength);
  const std::size_t width = static_cast<std::size_t>(std::clamp(right, 0, MaxLineLength));
  while (t.size() < width) {
    t = ' ' + t + ' ';
    if (t.size() > MaxLineLength) t.resize(MaxLineLength);
  }
  return PadLine(t);
}

int LongestWord(std::string_view s) {
  int longest = 0, run = 0;
  for (char c : TrimRight(s)) {
    run = (c == ' ') ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

FlowResult FlowLines(const std::vector<std::string>& input, int left, int right,
                     std::size_t maxLines) {
  FlowResult result;
  left = std::clamp(left, 1, MaxLineLength);
  right = std::clamp(right, left, MaxLineLength);
  if (maxLines == 0) return result;

  std::vector<std::string>& out = result.lines;
  out.push_back(BlankLine());
  std::size_t j = 0;
  int pos = left;
  for (const std::string& line : input) {
    const std::string w = TrimRight(NormaliseLine(line, 1).line) + ' ';
    for (char c : w) {
      // A paragraph mark inside the run leaves a blank: the result is one paragraph.
      if (c != ParagraphMark) out[j][pos - 1] = c;
      ++pos;
      if (pos <= right) continue;

      // The line is full: the word that did not fit goes on to the next line.
      --pos;
      int p = pos;
      while (p > 0 && out[j][p - 1] != ' ') --p;
      if (j + 1 >= maxLines) return FlowResult{};
      out.push_back(BlankLine());
      if (p > left) {
        const std::size_t count = static_cast<std::size_t>(pos - p + 1);
        out[j + 1].replace(static_cast<std::size_t>(left - 1), count, out[j], static_cast<std::size_t>(p - 1), count);
        out[j].replace(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(MaxLineLength - p + 1),
                       static_cast<std::size_t>(MaxLineLength - p + 1), ' ');
      }
      // Otherwise one word fills the whole line: it stays, and the next line starts
      // empty instead of taking the word along and leaving an empty line behind.
      out[j] = JustifyLine(out[j], left, right);
      ++j;
      pos = std::max(static_cast<int>(TrimRight(out[j]).size()) + 1, left);
    }
  }

  std::string last = TrimRight(NormaliseLine(out[j], left).line);
  if (last.empty() && j > 0) {
    // The run ended exactly at a line break: the mark belongs to the line before, which
    // as a paragraph's last line is not justified.
    out.pop_back();
    --j;
    last = TrimRight(NormaliseLine(out[j], left).line);
  }
  last.push_back(ParagraphMark);
  out[j] = PadLine(last);
  result.ok = true;
  return result;
}

}  // namespace editor
