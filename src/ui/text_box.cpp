/*
 * Lays out, draws and takes down a framed box of text lines centred on an 80-column screen. Show
 * measures the lines through the virtual layout methods, fixes the frame, hides cursor and
 * pointer, opens the window and calls DrawLines; Close undoes this. The first empty line ends the
 * text and so sets the height. The free functions fill and show a box, by default the one shared
 * PlainBox, whose lines and settings last from one use to the next.
 */
#include "ui/text_box.h"

#include <algorithm>

#include "platform/mouse.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/pointer_wait.h"

namespace ui {

TextBox::TextBox() = default;
TextBox::~TextBox() = default;

int TextBox::LineCount() const {
  int n = 0;
  while (n < BoxLineCount && !lines[static_cast<std::size_t>(n)].empty()) ++n;
  return n;
}

int TextBox::LongestLine() const {
  int longest = 0;
  for (int i = 0; i < LineCount(); ++i)
    longest = std::max(longest, static_cast<int>(lines[static_cast<std::size_t>(i)].size()));
  return longest;
}

int TextBox::LayoutHeight() const { return LineCount(); }
int TextBox::LayoutWidth() const { return LongestLine() + 2 * indent; }

std::uint8_t TextBox::Attr() const { return platform::MakeAttr(foreground, background); }

void TextBox::Show() {
  if (open_) Close();
  w_ = std::clamp(LayoutWidth(), 0, 78);
  h_ = std::max(LayoutHeight(), 0);
  // A width of 20 gives frame columns 29 and 50 with 20 between them; 21 moves only the right
  // edge, to 51. At 78 the frame takes columns 1 to 80.
  int half = w_ / 2;
  x1 = half == 39 ? 1 : 39 - half;
  x2 = half + w_ % 2 + 40;
  if (x2 == 79) x2 = 80;
  int rows = platform::ScreenRows();
  // On 25 rows, 3 lines give a frame from row 11 to row 15.
  y1 = (rows + 1) / 2 - h_ / 2 - 1;
  // A box taller than the screen starts at the top and is cut at the bottom.
  if (y1 < 1) y1 = 1;
  y2 = std::min(y1 + h_ + 1, rows);

  cursorShape_ = platform::GetCursorShape();
  pointerWasVisible_ = platform::Mouse().pointerVisible;
  platform::SetCursorShape(platform::CursorShape::Hidden);
  if (pointerWasVisible_) platform::HidePointer();

  platform::WindowSpec windowSpec;
  windowSpec.left = x1;
  windowSpec.top = y1;
  windowSpec.right = x2;
  windowSpec.bottom = y2;
  windowSpec.foreground = foreground;
  windowSpec.background = background;
  windowSpec.frame = frame;
  windowSpec.title = title.substr(0, std::min<std::size_t>(title.size(), 42));
  windowSpec.shadow = shadow;
  platform::OpenWindow(windowSpec);
  open_ = true;
  closeMarkShown_ = closeBox && DrawCloseMark(x1 + 1, y1, Attr());
  DrawLines();
}

void TextBox::DrawLines() const {
  int inner = std::max(0, x2 - x1 - 1);
  int count = LineCount();
  std::uint8_t attr = Attr();
  for (int i = 0; i < h_; ++i) {
    int row = y1 + 1 + i;
    if (row >= y2) break;
    std::string text;
    // A line starting with ';' counts for height and width but is drawn blank, so it makes a gap
    // where an empty line would end the text.
    if (i < count && lines[static_cast<std::size_t>(i)][0] != ';') text = lines[static_cast<std::size_t>(i)];
    std::string shown = centre ? platform::PadCentre(text, w_)
                               : platform::PadRight(std::string(static_cast<std::size_t>(indent), ' ') + text, w_);
    if (static_cast<int>(shown.size()) > inner) shown.resize(static_cast<std::size_t>(inner));
    platform::WriteAt(x1 + 1, row, attr, shown);
  }
}

void TextBox::Close() {
  if (!open_) return;
  WaitForButtonsUp();
  if (closeMarkShown_) PopCloseMark();
  closeMarkShown_ = false;
  platform::CloseWindow();
  open_ = false;
  platform::SetCursorShape(cursorShape_);
  if (pointerWasVisible_) platform::ShowPointer();
}

void SetBoxLine(TextBox& box, int n, std::string_view text) {
  if (n < 0 || n >= BoxLineCount) return;
  if (n == 0)
    for (auto& line : box.lines) line.clear();
  box.lines[static_cast<std::size_t>(n)] = std::string(text.substr(0, BoxLineLength));
}

TextBox& PlainBox() {
  static TextBox box;
  return box;
}

void OpenTextBox(std::string_view text, TextBox& box) {
  // An empty text keeps the lines already set with SetBoxLine.
  if (!text.empty()) SetBoxLine(box, 0, text);
  box.Show();
}

void CloseTextBox(TextBox& box) { box.Close(); }

}  // namespace ui
