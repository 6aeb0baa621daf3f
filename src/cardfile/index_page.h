#pragma once
// The layout of a B-tree index page.
//
// On disk a page is one record of the index file, for key length L:
//   offset 0                      uint8  ItemCount   entries in use, 0 to 24
//   offset 1                      int32  LeftChild   page of the keys before entry 1; 0 in a leaf
//   offset 5 + (i - 1) * (L + 9)  entry i, i = 1 to 24:
//       +0 int32 DataRef    record number of the data record of the key
//       +4 int32 ChildPage  page of the keys between this entry and the next; 0 in a leaf
//       +8 length byte (0 to L) and L key bytes; bytes after the key's length do not count
//   page size = (L + 9) * 24 + 5, 1109 bytes for L = 37.
// In the page cache every page is held in the layout of L = 37 (IndexPage below), spread
// out after reading and packed before writing, so that any slot can hold any index's page.

#include <cstdint>

namespace cardfile {

inline constexpr int MaxKeyLength = 37;
inline constexpr int PageItems = 24;
inline constexpr int MinPageItems = 12;
inline constexpr int MaxTreeLevels = 5;
inline constexpr std::int32_t MaxPageNumber = 32767;

constexpr int PageSizeFor(int keyLength) { return (keyLength + 9) * PageItems + 5; }

struct PageItem {
  std::uint8_t DataRef[4];
  std::uint8_t ChildPage[4];
  std::uint8_t Key[1 + MaxKeyLength];   // length byte, then the characters
};
static_assert(sizeof(PageItem) == 46);

struct IndexPage {
  std::uint8_t ItemCount;
  std::uint8_t LeftChild[4];
  PageItem Items[PageItems];            // Items[0] is entry 1
};
static_assert(sizeof(IndexPage) == PageSizeFor(MaxKeyLength));
static_assert(sizeof(IndexPage) == 1109);

}  // namespace cardfile
