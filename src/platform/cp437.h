#pragma once
// Code page 437 is the program's character set everywhere: texts, files, file names.
// Unicode appears only at the terminal and the file-system boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The glyph a cell shows: box drawing, umlauts, the control pictures of 1..31 (21 is §),
// 127 as ⌂, 0 as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a Unicode character; nullopt when code page 437 lacks it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Text conversions. Characters without a CP437 form are replaced by `replacement`
// when converting to CP437 (file names use '?' so they stay visible).
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8, char replacement = '?');
// True when every character of the UTF-8 text has a CP437 form.
bool Utf8FitsCp437(std::string_view utf8);
// One Unicode character as UTF-8.
std::string UnicodeToUtf8(char32_t ch);

}  // namespace platform
