#pragma once
// The card-file layer: a record file paired with its index, so that callers work with
// (record, key) pairs. Every key argument is the caller's key variable; records are
// 512-byte card records. Each operation leaves its result in StorageOK and returns it.

#include <cstdint>
#include <string>
#include <string_view>

#include "cardfile/btree_index.h"
#include "cardfile/card_record.h"
#include "cardfile/record_file.h"

namespace cardfile {

struct CardFile {
  RecordFile data;
  IndexFile index;
};

// `LastDataRef`: the record number of the key last found by the CardFile operations.
std::int32_t& LastDataRef();

// `MakeCardFile`: creates the data file and its empty index (no duplicates). When the data
// file cannot be created StorageOK is false and no index is made.
bool MakeCardFile(CardFile& cf, std::string_view dataName, int recordLength,
                  std::string_view indexName, int keyLength);
// `OpenCardFile`: opens the data file and, only if that worked, its index. When the index
// fails the data file is closed again, so a failed open leaves nothing open.
bool OpenCardFile(CardFile& cf, std::string_view dataName, int recordLength,
                  std::string_view indexName, int keyLength);
// `CloseCardFile`: the index, then the data file.
void CloseCardFile(CardFile& cf);

// `CardFileAdd`: false (nothing changed) when the key exists.
bool CardFileAdd(CardFile& cf, const CardRecord& record, std::string& key);
// `CardFileDelete`: frees the card's slot and removes its key.
bool CardFileDelete(CardFile& cf, std::string& key);
// `CardFileUpdate`: rewrites the card of an existing key in place.
bool CardFileUpdate(CardFile& cf, const CardRecord& record, std::string& key);
// `CardFileStore`: add, or rewrite when the key exists.
bool CardFileStore(CardFile& cf, const CardRecord& record, std::string& key);
// `CardFileFind`: exact, or the first key not less than the text that contains the text
// (an empty text: the first card); the found key is written back. Reads the card.
bool CardFileFind(CardFile& cf, CardRecord& record, std::string& key, bool exact);
// `CardFileNext` / `CardFilePrev`: step in key order and read the card.
bool CardFileNext(CardFile& cf, CardRecord& record, std::string& key);
bool CardFilePrev(CardFile& cf, CardRecord& record, std::string& key);
// `CardFileReset`
void CardFileReset(CardFile& cf);

}  // namespace cardfile
