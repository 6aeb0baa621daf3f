/*
 * Finds and replaces words in the line store, working on one line at a time. The dialogs fill the
 * words and options in one shared SearchState, which keeps them for the next call. Comparing
 * without regard to case capitalises both sides byte by byte and then compares exactly. SearchText
 * only moves the cursor, so its callers set TopLine afterwards; ReplaceText hands the walk over
 * the lines to ReplaceOccurrences and supplies the question as a callback.
 */
#include "editor/search_replace.h"

#include <algorithm>
#include <array>

#include "editor/editor_message.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/line_store.h"
#include "platform/keyboard.h"
#include "platform/key_codes.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/input_line.h"

namespace editor {
namespace {

const std::string WordMask(MaxSearchWord, 'X');
const std::string OptionsMask(MaxOptions, 'X');

// Starts as the identity, so a byte without an entry of its own maps to itself. One byte always
// becomes one byte, which is why a column found in a capitalised copy is also right for the
// original line.
constexpr std::array<std::uint8_t, 256> MakeUpperTable() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 32);
  table[132] = 142;  // ä Ä
  table[148] = 153;  // ö Ö
  table[129] = 154;  // ü Ü
  return table;
}
constexpr std::array<std::uint8_t, 256> UpperTable = MakeUpperTable();

// Ends a command when the dialog was left with Escape.
bool Cancelled() { return ui::DialogExit() == ui::ExitCancelled; }

bool AskValue(std::string_view title, const std::string& mask, std::string& value, int max) {
  ui::InputLine(title, mask, value, max);
  // Cut before the Escape check, so the stored value keeps its limit even when the dialog is
  // cancelled.
  if (value.size() > static_cast<std::size_t>(max)) value.resize(static_cast<std::size_t>(max));
  return !Cancelled();
}

bool AskOptions(std::string_view title, std::string& options) {
  if (!AskValue(title, OptionsMask, options, MaxOptions)) return false;
  options = UpperCaseText(options).substr(0, MaxOptions);
  return true;
}

bool Has(std::string_view options, char letter) {
  return options.find(letter) != std::string_view::npos;
}

// True when the line keeps all its text within 140 columns, its paragraph mark behind it.
bool FitsInLine(std::string s) {
  const bool mark = s.find(ParagraphMark) != std::string::npos;
  // Turned into a blank so that TrimRight also drops the padding before the mark; the mark is then
  // counted as one column. 139 characters and a mark make 140 and fit, 140 and a mark do not.
  if (mark) std::replace(s.begin(), s.end(), ParagraphMark, ' ');
  return TrimRight(s).size() + (mark ? 1 : 0) <= static_cast<std::size_t>(MaxLineLength);
}

}  // namespace

SearchState& Search() {
  static SearchState state;
  return state;
}

// Also drops a readAnswerKey that was set, which brings ReadKeyCode back.
void ResetSearchState() { Search() = SearchState{}; }

std::string UpperCaseText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(UpperTable[static_cast<std::uint8_t>(c)]);
  return out;
}

int FindInLine(std::string_view line, std::string_view word, bool ignoreCase) {
  if (word.empty()) return 0;
  std::size_t at;
  if (ignoreCase) {
    at = UpperCaseText(line).find(UpperCaseText(word));
  } else {
    at = line.find(word);
  }
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void SearchText(bool ask) {
  SearchState& s = Search();
  if (ask) {
    if (!AskValue("Suchwort", WordMask, s.SearchWord, MaxSearchWord)) return;
    if (!AskOptions("Optionen (G,U)", s.SearchOptions)) return;
  }
  EditorState& e = Editor();
  const std::size_t global = s.SearchOptions.find('G');
  if (global != std::string::npos) {
    e.CursorLine = 1;
    s.SearchOptions.erase(global, 1);
  }
  const bool ignoreCase = Has(s.SearchOptions, 'U');
  // The loop raises line before reading it, so it starts one short. With 10 lines and no hit it
  // ends at 11, and the cursor goes to the line behind the text.
  int line = e.CursorLine - 1;
  int found = 0;
  const std::string word = ignoreCase ? UpperCaseText(s.SearchWord) : s.SearchWord;
  while (line <= Store().LineCount && found == 0) {
    ++line;
    found = word.empty() ? 0
                         : FindInLine(ignoreCase ? UpperCaseText(GetLine(line)) : GetLine(line), word, false);
  }
  // Behind a full text the cursor stays on the last line: nothing typed on a line beyond
  // it could be kept.
  e.CursorLine = static_cast<std::int16_t>(std::min(line, MaxLines));
  if (found > 0) e.CursorColumn = static_cast<std::int16_t>(found);
}

void SearchCommand() {
  SearchText(true);
  Editor().TopLine = static_cast<std::int16_t>(WindowTopFor(Editor().CursorLine));
}

void SearchAgain() {
  EditorState& e = Editor();
  // FindInLine gives the first hit of a line, so without this step the search would stop at the
  // same place again.
  if (e.CursorLine < MaxLines) ++e.CursorLine;
  SearchText(false);
  e.TopLine = static_cast<std::int16_t>(WindowTopFor(e.CursorLine));
  RedrawText();
}

int ReplaceOccurrences(int first, std::string_view word, std::string_view replacement,
                       bool ignoreCase, bool replaceAll,
                       const std::function<ReplaceAnswer(int line, int column)>& ask, int* tooLong) {
  if (tooLong) *tooLong = 0;
  if (word.empty()) return 0;
  const std::string key = ignoreCase ? UpperCaseText(word) : std::string(word);
  const int searchLength = static_cast<int>(word.size());
  const int replaceLength = static_cast<int>(replacement.size());
  int replaced = 0;
  for (int line = std::max(first, 1); line <= Store().LineCount; ++line) {
    int resume = 0;
    for (;;) {
      std::string s = GetLine(line);
      const int p = FindInLine(ignoreCase ? UpperCaseText(s) : s, key, false);
      // Only an occurrence behind the last replacement or refusal counts: nothing inside
      // or right behind an inserted replacement is offered again.
      if (p == 0 || p <= resume) break;
      s.erase(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(searchLength));
      // The blanks make up for the removed word, so the string grows by the replacement's length
      // alone. From 140 columns, 3 characters replaced by 5 give 145; if FitsInLine agrees, the
      // resize below brings it back to 140.
      s.append(static_cast<std::size_t>(searchLength), ' ');
      s.insert(static_cast<std::size_t>(p - 1), replacement);
      // Not offered at all: the replacement would push text out of the line.
      if (!FitsInLine(s)) {
        if (tooLong) ++*tooLong;
        resume = p + searchLength;
        continue;
      }
      if (!replaceAll) {
        const ReplaceAnswer answer = ask(line, p);
        if (answer == ReplaceAnswer::Stop) return replaced;
        if (answer == ReplaceAnswer::Skip) {
          resume = p + searchLength;
          continue;
        }
      }
      s.resize(MaxLineLength);
      resume = p + replaceLength;
      // Each pass reads the line again with GetLine, so the new text has to be stored before the
      // next one.
      PutLine(line, s);
      ++replaced;
    }
  }
  return replaced;
}

void ReplaceText() {
  SearchState& s = Search();
  if (!AskValue("Suchwort", WordMask, s.ReplaceSearchWord, MaxSearchWord)) return;
  if (!AskValue("Ersatzwort", WordMask, s.ReplaceWord, MaxSearchWord)) return;
  if (!AskOptions("Optionen (G,U,N)", s.ReplaceOptions)) return;

  EditorState& e = Editor();
  // Unlike in SearchText, G stays in the options, so a later replace starts with it still set.
  const int first = Has(s.ReplaceOptions, 'G') ? 1 : e.CursorLine;
  auto ask = [&](int line, int column) {
    e.CursorLine = static_cast<std::int16_t>(line);
    e.TopLine = static_cast<std::int16_t>(WindowTopFor(line));
    e.CursorColumn = static_cast<std::int16_t>(column);
    RedrawText();
    ShowStatusLine();  // the line and column of the occurrence asked about
    ui::ShowInfo("Wort ersetzen? (J/N/ESC)");
    const std::uint8_t key = s.readAnswerKey ? s.readAnswerKey() : platform::ReadKeyCode();
    // Through the table j counts as J; a key other than that or Escape, N included, declines.
    const std::uint8_t upper = UpperTable[key];
    if (upper == 'J') return ReplaceAnswer::Replace;
    if (key == platform::keys::Escape) return ReplaceAnswer::Stop;
    return ReplaceAnswer::Skip;
  };
  int tooLong = 0;
  ReplaceOccurrences(first, s.ReplaceSearchWord, s.ReplaceWord, Has(s.ReplaceOptions, 'U'),
                     Has(s.ReplaceOptions, 'N'), ask, &tooLong);
  ShowFullStatus();
  if (tooLong > 0) {
    ShowEditorMessage("Zeile zu lang: " + std::to_string(tooLong) + (tooLong == 1 ? " Stelle" : " Stellen") +
                      " nicht ersetzt!");
  }
}

}  // namespace editor
