#pragma once
// The pick list TAVRIN.PCK: the last 15 texts with their margins, cursor and modes.
//
// The file is exactly one record of 1770 bytes, 15 entries of 118 bytes, entry 1 (the
// text used last) first. Entry layout:
//
//   offset   0  80  PickName         string[79]; length 0 = free entry
//   offset  80  31  PickIdent        string[30], the identification text
//   offset 111   1  PickLeftMargin
//   offset 112   1  PickRightMargin
//   offset 113   1  PickColumn
//   offset 114   2  PickLine         16-bit little-endian
//   offset 116   1  PickOverwrite    0 or 1
//   offset 117   1  PickJustify      0 or 1
//
// Used entries are contiguous from entry 1. A file of another size is not a pick list:
// it reads as no list at all, and the next update writes a fresh one in its place.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/short_string.h"

namespace editor {

inline constexpr int PickEntries = 15;
inline constexpr std::string_view PickFileName = "TAVRIN.PCK";
// The pick list lives in the directory the program was started in, whichever directory a
// file box has made current meanwhile.
std::string PickFilePath();

struct PickEntry {
  platform::ShortString<79> PickName;
  platform::ShortString<30> PickIdent;
  std::uint8_t PickLeftMargin;
  std::uint8_t PickRightMargin;
  std::uint8_t PickColumn;
  std::uint8_t PickLine[2];
  std::uint8_t PickOverwrite;
  std::uint8_t PickJustify;
};
static_assert(sizeof(PickEntry) == 118);

struct PickListRecord {
  std::array<PickEntry, PickEntries> entries;
};
static_assert(sizeof(PickListRecord) == 1770);

// 15 free entries, every byte zero.
PickListRecord EmptyPickList();
// The record of TAVRIN.PCK; nothing when the file is missing or not 1770 bytes long.
std::optional<PickListRecord> ReadPickList();
bool WritePickList(const PickListRecord& record);
// Number of used entries (up to the first free one).
int UsedPickEntries(const PickListRecord& record);

// Records name at the top of the list (loading: afterSave false; saving: true) and, after
// loading, gives a listed text its margins, cursor and modes back.
void UpdatePickList(std::string_view name, bool afterSave);
// The menu of the list; the chosen name, or EscMarker (character 27) when none.
std::string ShowPickList();
// The menu text of ShowPickList for a record.
std::string PickMenuText(const PickListRecord& record);
// Alt-F3 and "Pick-Liste (Alt-F3)".
void PickListCommand();

}  // namespace editor
