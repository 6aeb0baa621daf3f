#pragma once
// What the letter commands need from the editor, which stands above this folder: the text
// in the line store, the cursor line, the paragraph formatting of Alt-F, the screen and the
// letter file. The editor installs these at start-up (editor/letter_hooks.cpp); tests may
// install fakes. An empty hook does nothing or answers the default noted.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace addresses {

inline constexpr int LetterLineLength = 140;

struct LetterText {
  // The number of text lines (`LineCount`); default 0.
  std::function<int()> lineCount;
  // Line n padded with blanks to 140 characters (`GetLine`); default 140 blanks.
  std::function<std::string(int)> getLine;
  // Stores line n without its trailing blanks (`PutLine`).
  std::function<void(int, std::string_view)> putLine;

  // `CursorLine`, read and set; default 1.
  std::function<int()> cursorLine;
  std::function<void(int)> setCursorLine;
  // Re-flows the paragraph at the cursor line (Alt-F).
  std::function<void()> formatParagraph;
  // `RedrawText`.
  std::function<void()> redrawText;
  // The text colours as a screen attribute (background x 16 + foreground); default 0x70.
  std::function<std::uint8_t()> textAttr;
  // Today as the editor writes it, "DD.MM.YY"; default from the platform clock.
  std::function<std::string()> dateText;

  // Writes the whole text into the file (as a text file, with a backup of an older one),
  // leaving the text's name, modified flag and the pick list alone. False when it could
  // not be written; the editor has said so.
  std::function<bool(std::string_view)> saveLetterFile;
  // Replaces the text by the file's lines, again without touching name, flag or pick
  // list. False (and the text unchanged) when the file cannot be read.
  std::function<bool(std::string_view)> loadLetterFile;
  // Whether the text has unsaved changes (`TextModified`), and setting it back.
  std::function<bool()> textModified;
  std::function<void(bool)> setTextModified;

  // The file-box hint in the info line, then the file box with the mask; the chosen
  // name or the ESC marker. Default: ui::FileBox with the hint.
  std::function<std::string(std::string_view)> chooseFile;
};

LetterText& TheLetterText();
void ResetLetterText();

// The calls the letter commands make, with the defaults above filled in.
int TextLineCount();
std::string TextLine(int n);
void StoreTextLine(int n, std::string_view line);
int TextCursorLine();
void SetTextCursorLine(int n);
void FormatTextParagraph();
void RedrawLetterText();
std::uint8_t LetterTextAttr();
std::string LetterDateText();

}  // namespace addresses
