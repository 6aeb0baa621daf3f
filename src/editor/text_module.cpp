/*
 * Gives out a file's bytes one at a time and switches off KeyboardInput once the file is open.
 * AtEnd is to be asked before Next, whose 0 at the end looks like a 0 byte in the file.
 */
#include "editor/text_module.h"

#include "editor/editor_state.h"
#include "platform/files.h"

namespace editor {

bool TextModuleSource::Open(std::string_view cp437Name) {
  Close();
  file_ = std::fopen(platform::SystemPath(cp437Name).c_str(), "rb");
  return file_ != nullptr;
}

bool TextModuleSource::AtEnd() {
  if (!file_) return true;
  const int c = std::fgetc(file_);
  if (c == EOF || c == 26) return true;
  std::ungetc(c, file_);
  return false;
}

std::uint8_t TextModuleSource::Next() {
  if (!file_) return 0;
  const int c = std::fgetc(file_);
  return c == EOF ? 0 : static_cast<std::uint8_t>(c);
}

void TextModuleSource::Close() {
  if (file_) std::fclose(file_);
  // With the pointer null, a second Close, such as the destructor's, does nothing.
  file_ = nullptr;
}

TextModuleSource& TextModule() {
  static TextModuleSource source;
  return source;
}

bool StartTextModuleFeed(std::string_view cp437Name) {
  if (!TextModule().Open(cp437Name)) return false;
  Editor().KeyboardInput = false;
  return true;
}

}  // namespace editor
