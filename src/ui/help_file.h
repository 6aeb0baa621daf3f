#pragma once
// The help file TAVRIN.HLP: a plain sequence of 51-byte records, each a length byte and up
// to 50 characters of code page 437.
//
//   "*" + group (2, right-aligned) + item (2, right-aligned)   opens a topic (stored plain)
//   "." + text                                                  the window title of the topic
//   anything else                                               one text line of the topic
//
// Records in front of the first key record are the topic of group 0, item 0.
//
// Every record that does not begin with "*" is stored scrambled: the first character stays,
// the character at position p (2 to 50, counted from 1 after the length byte) has bit
// (p mod 8) inverted. The rule needs no key and is its own inverse, so the writer and the
// reader apply the same function. The length byte is never touched.
//
// Header-only, so the build-time tool that writes the file (it links only the platform
// layer) uses exactly the reader's rule.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui::help {

inline constexpr int RecordSize = 51;
inline constexpr int RecordTextLength = RecordSize - 1;

using Record = std::array<std::uint8_t, RecordSize>;
static_assert(sizeof(Record) == RecordSize);

// Toggles the scrambling of a record's characters in place.
inline void Scramble(Record& record) {
  for (int p = 2; p <= RecordTextLength; ++p)
    record[static_cast<std::size_t>(p)] ^= static_cast<std::uint8_t>(1u << (p % 8));
}

// The record's text; a length byte beyond the record counts as its full length.
inline std::string RecordText(const Record& record) {
  std::size_t length = record[0];
  if (length > static_cast<std::size_t>(RecordTextLength)) length = RecordTextLength;
  return std::string(reinterpret_cast<const char*>(record.data() + 1), length);
}

// A record holding text (cut to 50 characters), the unused bytes zero; not scrambled.
inline Record MakeRecord(std::string_view text) {
  Record record{};
  if (text.size() > static_cast<std::size_t>(RecordTextLength)) text = text.substr(0, RecordTextLength);
  record[0] = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) record[i + 1] = static_cast<std::uint8_t>(text[i]);
  return record;
}

// "*" + group and item right-aligned in two characters each ("* 1 5"). Numbers of 100 or
// more give a key that no two-character field can hold, so it never matches.
inline std::string TopicKey(int group, int item) {
  auto two = [](int n) {
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? std::string(2 - digits.size(), ' ') + digits : digits;
  };
  return "*" + two(group) + two(item);
}

inline bool IsKeyRecord(std::string_view text) { return !text.empty() && text[0] == '*'; }
inline bool IsTitleRecord(std::string_view text) { return !text.empty() && text[0] == '.'; }

}  // namespace ui::help
