#pragma once
// Turns the bytes a terminal sends (xterm, tmux, the Linux console) into the one-byte key
// codes of the PC keyboard and into mouse reports. Pure: bytes in, events out; the caller
// decides when a lone ESC has waited long enough (`flush`).

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace platform {

class KeyDecoder {
 public:
  // Decodes what the bytes complete; an unfinished sequence is kept for the next call.
  void feed(std::string_view bytes, std::vector<InputEvent>& out);
  // The wait for the rest of a sequence is over: a lone ESC is the Escape key, ESC and a
  // letter stay Alt-letter, an unfinished sequence is dropped.
  void flush(std::vector<InputEvent>& out);
  // True while bytes wait for their sequence to end.
  bool waiting() const { return !buffer_.empty(); }
  // Characters that code page 437 lacks, dropped since the last call (each deserves a beep).
  int takeDropped() {
    int n = dropped_;
    dropped_ = 0;
    return n;
  }

 private:
  enum class Result { Done, NeedMore };
  Result decodeOne(std::size_t& pos, bool final, std::vector<InputEvent>& out);
  Result decodeCsi(std::size_t& pos, bool final, bool alt, std::vector<InputEvent>& out);
  Result decodeSs3(std::size_t& pos, bool final, bool alt, std::vector<InputEvent>& out);
  Result decodeCharacter(std::size_t& pos, bool final, bool alt, std::vector<InputEvent>& out);
  void mouse(int buttons, int column, int row, bool release, std::vector<InputEvent>& out);

  std::string buffer_;
  int dropped_ = 0;
  bool left_ = false, right_ = false;
};

// The event of an extended key by its BIOS scan code (key 0 when the code does not fit a byte).
InputEvent ExtendedKeyEvent(int scanCode);

}  // namespace platform
