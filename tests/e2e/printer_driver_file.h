#pragma once
// A printer driver file NAME.PRN written byte by byte from its documented layout, so the
// stories test the program against the file format and not against its own structs:
//
//   0 name (length + 8)   9 output   10 paper length   11 left margin   12 perforation
//   13 + 35 (n - 1): entry n = command (length + 3), description (length + 20),
//                    nine codes, code count
//   748 the 256 bytes of the character table

#include <cstddef>
#include <map>
#include <string>

namespace e2e {

struct DriverFileSpec {
  std::string name;
  int output = 1, paperLength = 72, leftMargin = 0, perforation = 6;
  std::map<int, std::string> codes;  // entry number -> its code bytes (at most nine)
  std::map<int, int> table;          // character -> byte sent, all others the identity
};

inline constexpr const char* kDefaultCommands[21] = {".IN", ".BE", ".EE", ".BG", ".EG", ".BS", ".ES",
                                                     ".BF", ".EF", ".BD", ".ED", ".BI", ".EI", ".BU",
                                                     ".EU", ".BA", ".EA", ".  ", ".  ", ".  ", ".  "};

inline std::string DriverFileBytes(const DriverFileSpec& driver) {
  std::string bytes(1004, '\0');
  auto shortString = [&](std::size_t offset, const std::string& text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
  };
  shortString(0, driver.name);
  bytes[9] = static_cast<char>(driver.output);
  bytes[10] = static_cast<char>(driver.paperLength);
  bytes[11] = static_cast<char>(driver.leftMargin);
  bytes[12] = static_cast<char>(driver.perforation);
  for (int n = 1; n <= 21; ++n) {
    const std::size_t entry = 13 + 35 * static_cast<std::size_t>(n - 1);
    shortString(entry, kDefaultCommands[n - 1]);
    shortString(entry + 4, "Eintrag " + std::to_string(n));
    const auto codes = driver.codes.find(n);
    if (codes == driver.codes.end()) continue;
    bytes.replace(entry + 25, codes->second.size(), codes->second);
    bytes[entry + 34] = static_cast<char>(codes->second.size());
  }
  for (int c = 0; c < 256; ++c) {
    const auto mapped = driver.table.find(c);
    bytes[748 + static_cast<std::size_t>(c)] = static_cast<char>(mapped == driver.table.end() ? c : mapped->second);
  }
  return bytes;
}

}  // namespace e2e
