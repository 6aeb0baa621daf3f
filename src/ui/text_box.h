#pragma once
// A framed box of text lines, centred on the screen; it saves the screen below when shown
// and restores it when closed. The message box, prompt box and input line derive from it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cell_screen.h"

namespace ui {

inline constexpr int BoxLineCount = 24;
inline constexpr int BoxLineLength = 79;

class TextBox {
 public:
  TextBox();
  virtual ~TextBox();

  // Position of the frame, computed when the box is shown.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int foreground = 15, background = 3;
  int frame = 1;
  std::string title;            // up to 40 characters
  bool shadow = true;
  std::array<std::string, BoxLineCount> lines;
  int indent = 0;
  bool centre = true;
  bool closeBox = true;

  // Lines before the first empty one.
  int LineCount() const;
  int LongestLine() const;

  virtual int LayoutHeight() const;
  virtual int LayoutWidth() const;
  // Opens the window and writes the lines; does not wait.
  virtual void Show();
  virtual void Close();

  bool IsOpen() const { return open_; }
  std::uint8_t Attr() const;
  // Inner width and height of the last layout.
  int InnerWidth() const { return w_; }
  int InnerHeight() const { return h_; }
  // Writes the rows again (after lines changed while the box is open).
  void DrawLines() const;

 protected:
  int w_ = 0, h_ = 0;

 private:
  bool open_ = false;
  bool closeMarkShown_ = false;
  platform::CursorShape cursorShape_ = platform::CursorShape::Underline;
  bool pointerWasVisible_ = false;
};

// Stores text as line n (cut to 79 characters); n = 0 first clears all lines.
void SetBoxLine(TextBox& box, int n, std::string_view text);

TextBox& PlainBox();
void OpenTextBox(std::string_view text, TextBox& box = PlainBox());
void CloseTextBox(TextBox& box = PlainBox());

}  // namespace ui
