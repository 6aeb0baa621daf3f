/*
 * Reaches the editor's text through one table of hooks and tests each hook before calling it, so
 * the letter commands also run when none is installed. A line read is brought to exactly the
 * letter width, and a line stored is cut to it.
 */
#include "addresses/letter_text.h"

#include <cstdio>

#include "platform/clock.h"

namespace addresses {

LetterText& TheLetterText() {
  static LetterText text;
  return text;
}

void ResetLetterText() { TheLetterText() = LetterText{}; }

int TextLineCount() {
  const LetterText& t = TheLetterText();
  return t.lineCount ? t.lineCount() : 0;
}

std::string TextLine(int n) {
  const LetterText& t = TheLetterText();
  std::string line = t.getLine ? t.getLine(n) : std::string();
  // Callers index any column 1..140, whatever the editor handed out.
  line.resize(LetterLineLength, ' ');
  return line;
}

void StoreTextLine(int n, std::string_view line) {
  const LetterText& t = TheLetterText();
  if (t.putLine) t.putLine(n, line.substr(0, LetterLineLength));
}

int TextCursorLine() {
  const LetterText& t = TheLetterText();
  return t.cursorLine ? t.cursorLine() : 1;
}

void SetTextCursorLine(int n) {
  const LetterText& t = TheLetterText();
  if (t.setCursorLine) t.setCursorLine(n);
}

void FormatTextParagraph() {
  const LetterText& t = TheLetterText();
  if (t.formatParagraph) t.formatParagraph();
}

void RedrawLetterText() {
  const LetterText& t = TheLetterText();
  if (t.redrawText) t.redrawText();
}

std::uint8_t LetterTextAttr() {
  const LetterText& t = TheLetterText();
  return t.textAttr ? t.textAttr() : 0x70;
}

std::string LetterDateText() {
  const LetterText& t = TheLetterText();
  if (t.dateText) return t.dateText();
  const platform::Date d = platform::Today();
  char text[16];
  // The remainders keep each number at two digits: a year 1995 is written as 95.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", d.day % 100, d.month % 100, d.year % 100);
  return text;
}

}  // namespace addresses
