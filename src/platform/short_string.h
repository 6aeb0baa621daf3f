#pragma once
// A length byte followed by room for N characters of code page 437 (string[N]): the form of
// every text in the binary files. The length byte comes from files and is never trusted beyond N.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

template <std::size_t N>
struct ShortString {
  std::uint8_t length;
  char text[N];

  std::string_view view() const { return {text, std::min<std::size_t>(length, N)}; }
  std::string str() const { return std::string(view()); }
  // Cuts to N characters; the bytes after the text are cleared.
  void assign(std::string_view value) {
    const std::size_t n = std::min(value.size(), N);
    std::memcpy(text, value.data(), n);
    std::memset(text + n, 0, N - n);
    length = static_cast<std::uint8_t>(n);
  }
};

}  // namespace platform
