#pragma once
// Vardun's console: CP437 text out as UTF-8, text colours as ANSI SGR sequences when the
// output is a terminal, plain text when it is not. Keeps the current line so that a notice
// can break into it and the line can be written again afterwards.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "restore/console_screen.h"

namespace restore {

// Text attributes of the console dialogue (background * 16 + foreground, 128 = blinking).
inline constexpr std::uint8_t White = 15;
inline constexpr std::uint8_t BlinkingWhite = 143;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t BlinkingLightGrey = 135;

// The SGR sequence for a DOS text attribute (a black background stays the terminal's own).
std::string SgrFor(std::uint8_t attr);

class ConsoleWriter {
 public:
  using Sink = std::function<void(std::string_view utf8)>;

  ConsoleWriter(Sink sink, bool ansi);

  bool ansi() const { return ansi_; }
  std::uint8_t colour() const { return colour_; }
  void setColour(std::uint8_t attr);

  void write(std::string_view cp437);
  void writeLine(std::string_view cp437 = {});

  // Counters at a fixed column of the current line; on a plain console they are left out,
  // since a pipe or file cannot overwrite them.
  void gotoColumn(int column);
  void writeCounter(long value, int column);
  // Writes the whole line again from column 1. A plain console cannot go back: it writes
  // only what the line does not hold yet.
  void rewriteLine(std::string_view cp437);

  // Breaks into the current line with lines of text in light grey, then writes the broken
  // line again so the dialogue goes on where it was.
  void interject(const std::vector<std::string>& lines);

  // Text the terminal itself showed (the echo of the typed line): only the mirror needs it.
  void echoed(std::string_view cp437) {
    if (mirror_) mirror_->write(cp437, colour_);
  }

  // Also keeps what is written in the cell screen (none when null).
  void mirrorTo(ConsoleScreen* screen) { mirror_ = screen; }

  // The terminal's own colours again (at the end of the run).
  void resetColours();
  void flush();

 private:
  void emit(std::string_view utf8);
  void emitText(std::string_view cp437, bool mirrored = true);
  void newLine();
  void flushSoon();

  Sink sink_;
  bool ansi_;
  std::uint8_t colour_ = LightGrey;
  std::string buffer_;
  // The current line as written, in coloured pieces.
  std::vector<std::pair<std::uint8_t, std::string>> line_;
  std::chrono::steady_clock::time_point lastFlush_;
  ConsoleScreen* mirror_ = nullptr;
  bool reset_ = false;   // the terminal's own colours are in force
};

}  // namespace restore
