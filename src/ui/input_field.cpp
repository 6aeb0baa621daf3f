/*
 * Edits one line of text at the cursor position under a mask and reports through DialogExit how
 * the user left. EditField picks the editor: masks of only X borrow the shared text area as a
 * single row, other masks run a MaskedField, which keeps its own fixed-length buffer and writes
 * the value back when its loop ends. Colours and exit rules come from one shared
 * InputFieldOptions, which callers change before the call and restore afterwards.
 */
#include "ui/input_field.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_input.h"
#include "ui/dialog_state.h"
#include "ui/pointer_wait.h"
#include "ui/text_area.h"

namespace ui {

namespace keys = platform::keys;

InputFieldOptions& FieldOptions() {
  static InputFieldOptions options;
  return options;
}

void ResetFieldOptions() { FieldOptions() = InputFieldOptions{}; }

// Each call pushes the old pair, so it needs one matching RestoreFieldColours; calls can be
// nested.
void SetFieldColours(int foreground, int background) {
  auto& o = FieldOptions();
  o.colourStack.emplace_back(o.foreground, o.background);
  o.foreground = foreground;
  o.background = background;
}

void RestoreFieldColours() {
  auto& o = FieldOptions();
  if (o.colourStack.empty()) return;
  o.foreground = o.colourStack.back().first;
  o.background = o.colourStack.back().second;
  o.colourStack.pop_back();
}

std::uint8_t FieldAttr() { return platform::MakeAttr(FieldOptions().foreground, FieldOptions().background); }

// These return references into the shared options, so callers assign through them and must put the
// old value back themselves.
bool& ExitWhenFull() { return FieldOptions().exitWhenFull; }
bool& CommaEndsInput() { return FieldOptions().commaEndsInput; }
bool& EndedByComma() { return FieldOptions().endedByComma; }
bool& UpDownExits() { return FieldOptions().upDownExits; }

bool IsPlainTextMask(std::string_view mask) {
  return !mask.empty() && mask.find_first_not_of('X') == std::string_view::npos;
}

// 999,99 and +99.9 are numeric; 9999 is not, because it has no comma, and neither is 9,9,9 with
// two.
bool IsNumericMask(std::string_view mask) {
  if (mask.empty() || (mask[0] != '+' && mask[0] != '-' && mask[0] != '9')) return false;
  int commas = 0;
  for (std::size_t i = 1; i < mask.size(); ++i) {
    char c = mask[i];
    if (c == ',' || c == '.')
      ++commas;
    else if (c != '9')
      return false;
  }
  return commas == 1;
}

namespace {

bool IsGermanLetter(std::uint8_t ch) {
  // ü ä Ä ö Ö Ü ß
  return ch == 0x81 || ch == 0x84 || ch == 0x8E || ch == 0x94 || ch == 0x99 || ch == 0x9A || ch == 0xE1;
}

bool IsDigit(std::uint8_t ch) { return ch >= '0' && ch <= '9'; }
bool IsLetter(std::uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

// Separators and the sign characters fall to the default and accept nothing; the cursor skips them
// and Key handles signs separately.
bool MaskAccepts(char maskChar, std::uint8_t ch) {
  switch (maskChar) {
    case '9': return IsDigit(ch);
    case 'Z': return IsDigit(ch) || ch == ' ' || ch == '+' || ch == '-';
    case 'A': return IsLetter(ch) || ch == ' ';
    case 'N': return IsDigit(ch) || IsLetter(ch);
    case 'F':
      return IsDigit(ch) || IsLetter(ch) || IsGermanLetter(ch) ||
             std::string_view("!#$%&'()-@^_`{}").find(static_cast<char>(ch)) != std::string_view::npos;
    case 'X': return (ch >= 32 && ch <= 126) || IsGermanLetter(ch);
    case '*': return true;
    default: return false;
  }
}

bool IsSeparator(char maskChar) { return maskChar == ' ' || maskChar == ',' || maskChar == '.'; }

namespace {

// A plain text field: the one-line mode of the text area, over as many columns as the mask.
void EditPlainField(int width, std::string& value, int maxLength) {
  // There is one shared text area, which may hold someone else's text, so its state is saved first
  // and restored at the end.
  SaveTextAreaState();
  TextArea& a = TheTextArea();
  // Read before the options are overwritten below: leaving at the edge needs the consent of both
  // the text area's old setting and UpDownExits.
  bool leave = a.options.edgeLeave && UpDownExits();
  a.left = platform::CursorColumn();
  a.top = platform::CursorRow();
  a.width = std::clamp(width, 1, TextAreaLineLength);
  a.height = 1;
  a.foreground = FieldOptions().foreground;
  a.background = FieldOptions().background;
  a.options.wordWrap = false;
  a.options.enterEnds = true;
  a.options.edgeLeave = leave;
  a.options.startOnLastRow = false;
  a.options.perLineWidths = false;
  a.binding = TextAreaBinding{};
  for (auto& line : a.lines) line.clear();
  a.lines[1] = value.substr(0, static_cast<std::size_t>(TextAreaLineLength));
  // A field is no record page: paging keys must not page the record behind it.
  TextAreaPageHook pageHooks[5] = {a.pgUpHook, a.pgDnHook, a.ctrlPgUpHook, a.ctrlPgDnHook, a.f8Hook};
  a.pgUpHook = a.pgDnHook = a.ctrlPgUpHook = a.ctrlPgDnHook = a.f8Hook = nullptr;
  RunTextArea();
  // Text beyond the visible columns stays: a longer stored value must not be lost on Enter.
  std::string result = TheTextArea().lines[1];
  TextArea& after = TheTextArea();
  // The hooks are put back by hand, and the result has been copied out by now, before
  // RestoreTextAreaState brings back the old contents.
  after.pgUpHook = pageHooks[0];
  after.pgDnHook = pageHooks[1];
  after.ctrlPgUpHook = pageHooks[2];
  after.ctrlPgDnHook = pageHooks[3];
  after.f8Hook = pageHooks[4];
  RestoreTextAreaState();
  // For a result of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // everything is erased.
  result.erase(result.find_last_not_of(' ') + 1);
  // A negative maxLength means no limit.
  if (maxLength >= 0 && static_cast<int>(result.size()) > maxLength) result.resize(static_cast<std::size_t>(maxLength));
  value = result;
}

// Holds the field as text_, exactly n_ characters padded with blanks, in step with mask_. pos_
// runs from first_ to n_, where n_ is the place behind the last character. In a signed mask
// position 0 holds + or - throughout, since clearing and deleting leave it alone.
class MaskedField {
 public:
  MaskedField(std::string_view mask, std::string& value) : value_(value) {
    mask_ = std::string(mask);
    numeric_ = IsNumericMask(mask_);
    if (numeric_) std::replace(mask_.begin(), mask_.end(), '.', ',');
    n_ = static_cast<int>(mask_.size());
    text_ = value.substr(0, static_cast<std::size_t>(n_));
    text_.resize(static_cast<std::size_t>(n_), ' ');
    // One extra entry lets MaskAt answer for position n_ too; Key checks pos_ < n_ before it
    // stores anything.
    mask_ += '*';
    signed_ = mask_[0] == '+' || mask_[0] == '-';
    if (signed_ && text_[0] != '+' && text_[0] != '-') text_[0] = mask_[0];
    column_ = platform::CursorColumn();
    row_ = platform::CursorRow();
    // First position that can be typed into: for the mask +99,9 this is 1, and comma_ becomes 3.
    first_ = 0;
    while (first_ < n_ && (IsSeparator(mask_[static_cast<std::size_t>(first_)]) || IsSignAt(first_))) ++first_;
    if (numeric_) comma_ = static_cast<int>(mask_.find(','));
  }

  void Run(int maxLength) {
    auto& options = FieldOptions();
    options.fieldFull = false;
    options.endedByComma = false;
    // Confirmed is the default result. Key changes it for the other exits, so Enter only has to
    // end the loop.
    DialogExit() = ExitConfirmed;
    Draw();
    pos_ = first_;
    platform::CursorShape shape = platform::GetCursorShape();
    if (shape == platform::CursorShape::Hidden) shape = platform::CursorShape::Underline;
    platform::SetCursorShape(shape);
    bool done = false;
    while (!done) {
      platform::GotoXY(column_ + std::min(pos_, n_), row_);
      DialogInput input = ReadDialogInput();
      if (input.kind == DialogInput::Kind::LeftClick) {
        if (OnCloseMark(input.column, input.row)) {
          DialogExit() = ExitCancelled;
          break;
        }
        int at = input.column - column_;
        // Clicks behind the typed text are ignored, so the mouse leaves no gap in the value.
        if (input.row == row_ && at >= first_ && at <= TextEnd()) pos_ = at;
        continue;
      }
      if (input.kind == DialogInput::Kind::RightClick) {
        DialogExit() = ExitCancelled;
        break;
      }
      // Codes from 127 up can be letters or special keys; the second argument tells Key which.
      done = Key(input.key, platform::LastKeyWasPlain());
      if (!done && options.fieldFull && options.exitWhenFull) done = true;
    }
    WaitForButtonsUp();
    platform::SetCursorShape(platform::CursorShape::Hidden);
    // Trailing blanks and separators are not part of the value, but leading blanks are: " 12,  "
    // becomes " 12". This also runs after a cancel, so a caller that wants the old value must keep
    // it, as InputLine does.
    std::size_t end = text_.find_last_not_of(" ,.");
    std::string result = end == std::string::npos ? std::string() : text_.substr(0, end + 1);
    if (maxLength >= 0 && static_cast<int>(result.size()) > maxLength) result.resize(static_cast<std::size_t>(maxLength));
    value_ = result;
  }

 private:
  bool IsSignAt(int i) const { return i == 0 && signed_; }
  // False from n_ onwards, which is what stops SkipForward at the end of the mask.
  bool Skipped(int i) const { return i < n_ && (IsSeparator(mask_[static_cast<std::size_t>(i)]) || IsSignAt(i)); }
  char MaskAt(int i) const { return mask_[static_cast<std::size_t>(std::clamp(i, 0, n_))]; }

  // One past the last typed character.
  int TextEnd() const {
    int end = n_;
    while (end > first_ && (text_[static_cast<std::size_t>(end - 1)] == ' ' || Skipped(end - 1))) --end;
    return std::max(end, first_);
  }

  void DrawAt(int i) const {
    char ch = text_[static_cast<std::size_t>(i)];
    char m = MaskAt(i);
    // An empty separator position shows the mask's comma or point although text_ still holds a
    // blank there.
    if (ch == ' ' && (m == ',' || m == '.')) ch = m;
    platform::WriteAt(column_ + i, row_, FieldAttr(), std::string(1, ch));
  }
  void Draw() const {
    for (int i = 0; i < n_; ++i) DrawAt(i);
  }

  void SkipForward() {
    // With the mask 99,9, typing 1 and 2 moves pos_ to 2; the comma is stored there and pos_ goes
    // on to 3.
    while (Skipped(pos_)) {
      // Typing over the decimal comma puts it into the value.
      if (numeric_ && pos_ == comma_ && text_[static_cast<std::size_t>(pos_)] == ' ') text_[static_cast<std::size_t>(pos_)] = ',';
      ++pos_;
    }
  }

  void Left() {
    int p = pos_ - 1;
    while (p >= first_ && Skipped(p)) --p;
    // Without an editable position further left the cursor stays where it is.
    if (p >= first_) pos_ = p;
  }

  void Right() {
    int end = TextEnd();
    int p = pos_ + 1;
    while (p < end && Skipped(p)) ++p;
    // The cursor can go right up to the end of the typed text, but not beyond it.
    if (p <= end) pos_ = p;
  }

  // The end of the group (run of editable positions) that holds position p.
  int GroupEnd(int p) const {
    int e = p;
    while (e < n_ && !Skipped(e)) ++e;
    return e;
  }

  void Backspace() {
    int p = pos_ - 1;
    while (p >= first_ && Skipped(p)) --p;
    if (p < first_) return;
    // Only the group of the deleted character closes up: with 12,34, deleting the 1 gives "2 ,34",
    // and the digits behind the comma keep their places.
    int end = GroupEnd(p);
    for (int i = p; i < end - 1; ++i) text_[static_cast<std::size_t>(i)] = text_[static_cast<std::size_t>(i + 1)];
    text_[static_cast<std::size_t>(end - 1)] = ' ';
    pos_ = p;
    options().fieldFull = false;
    Draw();
  }

  static InputFieldOptions& options() { return FieldOptions(); }

  void DecimalComma() {
    // The digits typed in front of the comma move right up to it.
    std::string digits;
    // With the mask 999,99 and 12 typed, the text becomes " 12,  " and pos_ goes to 4, the first
    // decimal.
    for (int i = first_; i < comma_; ++i)
      if (text_[static_cast<std::size_t>(i)] != ' ') digits += text_[static_cast<std::size_t>(i)];
    std::string aligned = platform::PadLeft(digits, comma_ - first_);
    for (int i = first_; i < comma_; ++i) text_[static_cast<std::size_t>(i)] = aligned[static_cast<std::size_t>(i - first_)];
    text_[static_cast<std::size_t>(comma_)] = ',';
    // A cursor already further into the decimals is not pulled back.
    if (pos_ <= comma_ + 1) pos_ = comma_ + 1;
    Draw();
  }

  void WordLeft() {
    int p = pos_;
    while (p > first_ && text_[static_cast<std::size_t>(p - 1)] == ' ') --p;
    while (p > first_ && text_[static_cast<std::size_t>(p - 1)] != ' ') --p;
    pos_ = p;
  }

  void WordRight() {
    int end = TextEnd();
    int p = pos_;
    while (p < end && text_[static_cast<std::size_t>(p)] != ' ') ++p;
    while (p < end && text_[static_cast<std::size_t>(p)] == ' ') ++p;
    pos_ = p;
  }

  // Returns true when the field ends.
  bool Key(std::uint8_t key, bool plain) {
    auto& o = options();
    bool character = key >= 32 && (key < 127 || plain);
    if (!character) {
      switch (key) {
        case keys::Backspace: Backspace(); return false;
        // Clears from the cursor to the end, whereas CtrlY below clears the whole field and
        // returns to its start. Both spare the sign.
        case keys::CtrlT:
          for (int i = pos_; i < n_; ++i)
            if (!IsSignAt(i)) text_[static_cast<std::size_t>(i)] = ' ';
          o.fieldFull = false;
          Draw();
          return false;
        case keys::CtrlY:
          for (int i = 0; i < n_; ++i)
            if (!IsSignAt(i)) text_[static_cast<std::size_t>(i)] = ' ';
          pos_ = first_;
          o.fieldFull = false;
          Draw();
          return false;
        case keys::Escape:
        case keys::MouseRightButton:
          DialogExit() = ExitCancelled;
          return true;
        case keys::Up:
        case keys::MouseUp:
          if (!o.upDownExits) return false;
          DialogExit() = ExitBack;
          return true;
        // Only the mouse's downward move depends on UpDownExits: cursor down always leaves
        // forwards, also in the input line.
        case keys::Down:
          DialogExit() = ExitForward;
          return true;
        case keys::MouseDown:
          if (!o.upDownExits) return false;
          DialogExit() = ExitForward;
          return true;
        case keys::Left:
        case keys::MouseLeft: Left(); return false;
        case keys::Right:
        case keys::MouseRight: Right(); return false;
        case keys::Home: pos_ = first_; return false;
        case keys::End: pos_ = TextEnd(); return false;
        case keys::CtrlLeft: WordLeft(); return false;
        case keys::CtrlRight: WordRight(); return false;
        case keys::Enter:
        case keys::MouseLeftButton: return true;
        default: return false;
      }
    }
    char ch = static_cast<char>(key);
    // A sign key replaces the sign from any cursor position and does not move the cursor.
    if (signed_ && (ch == '+' || ch == '-')) {
      text_[0] = ch;
      DrawAt(0);
      return false;
    }
    // Tested before the decimal comma, so with this option a comma ends numeric fields as well.
    // The comma itself is not stored.
    if (ch == ',' && o.commaEndsInput) {
      o.endedByComma = true;
      return true;
    }
    if (numeric_ && (ch == ',' || ch == '.') && pos_ < n_) {
      DecimalComma();
      return false;
    }
    // In a full field pos_ equals n_, so further characters are refused with a beep; nothing is
    // overwritten.
    if (pos_ < n_ && MaskAccepts(MaskAt(pos_), key)) {
      text_[static_cast<std::size_t>(pos_)] = ch;
      DrawAt(pos_);
      if (pos_ == n_ - 1) o.fieldFull = true;
      ++pos_;
      SkipForward();
      // The whole field is drawn again because SkipForward may have stored a comma.
      Draw();
      return false;
    }
    if (ch != ' ') platform::WarningBeep();
    return false;
  }

  // Refers to the caller's string, which has to outlive the field; it is written only at the end
  // of Run.
  std::string& value_;
  std::string mask_;
  std::string text_;
  bool numeric_ = false, signed_ = false;
  int n_ = 0, first_ = 0, comma_ = -1, pos_ = 0;
  int column_ = 1, row_ = 1;
};

}  // namespace

void EditField(std::string_view mask, std::string& value, int maxLength) {
  if (IsPlainTextMask(mask)) {
    EditPlainField(static_cast<int>(mask.size()), value, maxLength);
    return;
  }
  // An empty mask leaves the value untouched and counts as confirmed.
  if (mask.empty()) {
    DialogExit() = ExitConfirmed;
    return;
  }
  MaskedField field(mask, value);
  field.Run(maxLength);
}

void EditTextField(std::string& value, int maxLength, int width) {
  // The width is raised to at least 1, so the mask is not empty and the plain text editor is used.
  EditField(std::string(static_cast<std::size_t>(std::max(width, 1)), 'X'), value, maxLength);
}

}  // namespace ui
