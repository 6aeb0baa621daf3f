#pragma once
// A text module: a text file typed into the text at the cursor, byte by byte, as if it
// came from the keyboard (so margins, word wrap and insert mode apply). The key loop takes
// its bytes while one is open; it stays open when the editor is left and feeding goes on
// when the editor is entered again.
//
// Control bytes run their commands (13 is Enter, 9 Tab; 10 does nothing). The paragraph
// mark (255) would leave the editor, so it is skipped: in the program's text files it is
// always followed by CR LF, whose Enter ends the paragraph again.

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace editor {

class TextModuleSource {
 public:
  TextModuleSource() = default;
  TextModuleSource(const TextModuleSource&) = delete;
  TextModuleSource& operator=(const TextModuleSource&) = delete;
  ~TextModuleSource() { Close(); }

  bool Open(std::string_view cp437Name);
  bool IsOpen() const { return file_ != nullptr; }
  // Physical end of the file or a Ctrl-Z byte.
  bool AtEnd();
  std::uint8_t Next();
  void Close();

 private:
  std::FILE* file_ = nullptr;
};

TextModuleSource& TextModule();

// Opens the file as the text module and switches the key loop to it; false when the file
// cannot be opened (the keyboard stays the input).
bool StartTextModuleFeed(std::string_view cp437Name);

}  // namespace editor
