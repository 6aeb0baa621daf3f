#pragma once
// The commands that move the cursor and change the text a character, word or line at a
// time, and typing itself. They work on the line store and the editor state; the key loop
// keeps the cursor inside columns 1..140 and lines 1..9999 after each of them.
//
// Nothing typed is lost at the end of a line: an insertion or a join that would push
// text (other than blanks) beyond column 140 is refused with the warning beep, and Enter
// shortens the indent of the new line rather than cut its text.

#include <string>

namespace editor {

void TypeCharacter(char c);

void CursorLeft();
void CursorRight();
void CursorUp();
void CursorDown();
void PageUp();
void PageDown();
void LineStart();
void LineEnd();
void TextStart();
void TextEnd();
void WordLeft();
void WordRight();
void Tabulator();
void ScrollWindowUp();
void ScrollWindowDown();

void NewLine();
void DeleteLeft();
// fromDeleteLeft: delete even behind the end of the text, never join.
void DeleteChar(bool fromDeleteLeft = false);
void JoinNextLine();
void DeleteWord();
void InsertLine();
void DeleteLine();
void DeleteToLineEnd();
void RestoreLine();
void ToggleInsert();

void WordUpperCase();
void WordLowerCase();
void InsertDate();
void InsertTime();

// "dd.mm.yy" and "hh:mm:ss" of the system clock.
std::string DateText();
std::string TimeText();

// Column range [first, last] of the word at the cursor; false when the cursor is on a
// blank or behind the end of the text.
bool WordAtCursor(int& first, int& last);

// True when the line, stored, keeps all its text within 140 columns (the paragraph mark
// moved behind the text).
bool LineFits(const std::string& line);

}  // namespace editor
