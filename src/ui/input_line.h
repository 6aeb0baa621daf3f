#pragma once
// The input line dialog (a centred box with a prompt and one field) and the small number
// fields.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/input_field.h"
#include "ui/text_box.h"

namespace ui {

class InputLineBox : public TextBox {
 public:
  InputLineBox();
  int LayoutHeight() const override;   // prompt, blank row, field row
  int LayoutWidth() const override;    // the larger of the prompt and the mask + 2
  std::string mask;
  int fieldForeground = 0, fieldBackground = 7;
  int FieldColumn() const;
  int FieldRow() const { return y2 - 1; }
};

InputLineBox& TheInputLine();

// Edits value in the box; after ESC the old value is back and DialogExit is 1.
void InputLine(std::string_view prompt, std::string_view mask, std::string& value,
               int maxLength, InputLineBox& box = TheInputLine());
// InputLine with an empty start value and maximum length 255.
std::string AskLine(std::string_view prompt, std::string_view mask);

// Unsigned number of at most 4 digits in a field of width digits at the cursor.
std::uint16_t InputWord(int width);
std::uint16_t EditWord(std::uint16_t& value, int width);

}  // namespace ui
