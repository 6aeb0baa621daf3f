#pragma once
// B-tree index files: keys (length-prefixed strings of up to 37 characters) mapped to data
// references (record numbers). Order 12: every page but the root holds 12 to 24 entries,
// every entry carries a data reference (also in inner pages), all leaves at one depth.
//
// The file is a record file (record_file.h) whose RecordLength is the page size
// (index_page.h); its header's RootPage names the root page (0 = empty index). Freed pages
// go on the record file's free chain and are reused first. Pages are read and written only
// through the page cache (page_cache.h), so while an index is open the file is not a valid
// tree: the changed pages and the root number reach the disk at CloseIndexFile.
//
// Key order (CompareKeys): byte by byte on the unsigned character codes, a proper prefix
// first; equal keys ordered by DataRef when duplicates are allowed, otherwise the same key.
//
// Each open index keeps a current position, the path from the root (entry 1) down to the
// page of the current entry (item index 0 = before the first entry), at most 5 levels.
//
// Limits: an insertion that would need a sixth level or a page number above 32767 stops the
// program with status 1006 (storage error box) before any page is changed, so the index on
// disk stays a valid tree once the hook has closed it. A damaged tree (page numbers out of
// range or beyond the file, entry counts above 24, paths deeper than 5 levels) stops with
// status 100, the text that sends the user to Vardun.
//
// Every key argument is the caller's key variable (CP437 bytes); each operation first cuts
// it to KeyLength characters, so the caller sees the cut.

#include <cstdint>
#include <string>
#include <string_view>

#include "cardfile/index_page.h"
#include "cardfile/record_file.h"

namespace cardfile {

struct PathEntry {
  std::int32_t page = 0;
  std::int32_t item = 0;
};

struct IndexFile {
  RecordFile file;
  bool AllowDuplicates = false;
  std::uint8_t KeyLength = 0;
  std::int32_t Root = 0;
  std::int32_t PathDepth = 0;          // 0: no current position
  PathEntry Path[MaxTreeLevels + 1];   // entries 1 to 5 are used
  std::uint32_t cacheId = 0;           // identity in the page cache while open

  bool IsOpen() const { return file.IsOpen(); }
};

// `CompareKeys`: < 0, 0, > 0. Data references decide between equal keys only when
// withDataRef is set (duplicates allowed).
int CompareKeys(std::string_view a, std::string_view b, std::int32_t refA, std::int32_t refB,
                bool withDataRef);

// `MakeIndexFile`: creates an empty index. A refused creation is fatal here (system code,
// 32 when another program holds the file); key length above 37: 1002.
void MakeIndexFile(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates);
// `OpenIndexFile`: StorageOK false (no message) when the file cannot be opened; 1002 for a
// key length above 37, 1004 when the stored page size is another key length's (fatal).
void OpenIndexFile(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates);
// `CloseIndexFile`: writes back the cached pages, stores Root, closes.
void CloseIndexFile(IndexFile& index);

// Each returns StorageOK.
// `AddKey`: false when present (with duplicates: the same key with the same reference).
bool AddKey(IndexFile& index, std::int32_t dataRef, std::string& key);
// `DeleteKey`: without duplicates the key alone selects the entry and its reference comes
// back in dataRef; with duplicates key and reference must both match. False when absent.
bool DeleteKey(IndexFile& index, std::int32_t& dataRef, std::string& key);
// `FindKey`: exact search; positions on the entry found. On failure (no duplicates) the
// position is the greatest smaller key, or cleared when none is smaller.
bool FindKey(IndexFile& index, std::int32_t& dataRef, std::string& key);
// `SearchKey`: the first key not less than the given one, returned in key.
bool SearchKey(IndexFile& index, std::int32_t& dataRef, std::string& key);
// `NextKey` / `PrevKey`: step in key order; from a cleared position the first / last key.
// Past either end: false and the position is cleared.
bool NextKey(IndexFile& index, std::int32_t& dataRef, std::string& key);
bool PrevKey(IndexFile& index, std::int32_t& dataRef, std::string& key);
// `ClearKeyPosition`
void ClearKeyPosition(IndexFile& index);

// Stops with 1006 unless inserting key could go ahead (enough levels and page numbers);
// AddKey checks this itself; the card-file layer checks before it adds the data record.
void CheckIndexRoom(IndexFile& index, const std::string& key, std::int32_t dataRef);

}  // namespace cardfile
