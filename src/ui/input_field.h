#pragma once
// The masked field editor: every single-line input goes through EditField. Masks of only
// "X" are edited as a one-line text area; all others here.
//
// Mask characters: 9 digits; Z digits, blank, + and -; A letters and blank; N digits and
// letters; F file-name characters; X printable characters and the German letters; * any;
// blank , . fixed separators; + - in the first position a sign. A mask is numeric when it
// starts with "+", "-" or "9", continues with "9", "," and "." only and holds exactly one
// "," or "." (every "." then counts as the decimal comma).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

struct InputFieldOptions {
  int foreground = 0, background = 7;             // field colours
  std::vector<std::pair<int, int>> colourStack;   // pairs saved by SetFieldColours
  bool exitWhenFull = false;
  std::vector<bool> exitWhenFullStack;            // old values kept by SetExitWhenFull
  bool commaEndsInput = false;
  bool endedByComma = false;
  bool upDownExits = true;
  bool fieldFull = false;                         // the last position was typed
};

InputFieldOptions& FieldOptions();
void ResetFieldOptions();

void SetFieldColours(int foreground, int background);
void RestoreFieldColours();
std::uint8_t FieldAttr();

bool& ExitWhenFull();
bool& CommaEndsInput();
bool& EndedByComma();
bool& UpDownExits();

// Mask helpers.
bool IsPlainTextMask(std::string_view mask);
bool IsNumericMask(std::string_view mask);
bool MaskAccepts(char maskChar, std::uint8_t ch);
bool IsSeparator(char maskChar);

// Edits value at the cursor position under the mask; sets DialogExit.
void EditField(std::string_view mask, std::string& value, int maxLength);
// EditField with a mask of width "X".
void EditTextField(std::string& value, int maxLength, int width);

}  // namespace ui
