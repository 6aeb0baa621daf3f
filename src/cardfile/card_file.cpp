/*
 * Keeps a data file and its index in step: an operation looks the key up in the index, takes the
 * record number it yields, and reads or writes that slot. The number passes through one static
 * variable shared by all card files, so it reflects the latest operation on whichever file that
 * was.
 */
#include "cardfile/card_file.h"

#include <algorithm>

#include "cardfile/storage_status.h"

namespace cardfile {

namespace {

struct CardFileState {
  std::int32_t lastDataRef = 0;
  std::string keyCopy;   // reused, so a lookup on a copy does not allocate each time
};

CardFileState& State() {
  static CardFileState state = [] {
    CardFileState s;
    s.keyCopy.reserve(64);
    return s;
  }();
  return state;
}

// Index calls may cut or overwrite the key they get, so they work on this copy where the caller's
// text is still needed. The next call refills the same string, so an earlier result must not be
// kept.
std::string& CopyOf(const std::string& key) {
  std::string& copy = State().keyCopy;
  copy.assign(key);
  return copy;
}

// A record number from the index must name a card slot of the data file.
void CheckDataRef(const CardFile& cf, std::int32_t ref) {
  // With RecordCount 10 the numbers 1 to 9 pass, while 0 and 10 count as a failed read.
  if (ref < 1 || ref >= cf.data.RecordCount) {
    StorageStatus() = StatusReadFailed;
    CheckStorageStatus();
  }
}

void ReadCard(CardFile& cf, CardRecord& record) {
  CheckDataRef(cf, State().lastDataRef);
  ReadRecord(cf.data, State().lastDataRef, &record);
}

}  // namespace

std::int32_t& LastDataRef() { return State().lastDataRef; }

bool MakeCardFile(CardFile& cf, std::string_view dataName, int recordLength, std::string_view indexName,
                  int keyLength) {
  MakeRecordFile(cf.data, dataName, recordLength);
  if (!StorageOK()) return false;
  MakeIndexFile(cf.index, indexName, keyLength, false);
  return StorageOK();
}

bool OpenCardFile(CardFile& cf, std::string_view dataName, int recordLength, std::string_view indexName,
                  int keyLength) {
  OpenRecordFile(cf.data, dataName, recordLength);
  if (!StorageOK()) return false;
  OpenIndexFile(cf.index, indexName, keyLength, false);
  if (StorageOK()) return true;
  // Nothing stays open (and locked) after a failed open.
  const std::int16_t status = StorageStatus();
  CloseRecordFile(cf.data);
  StorageStatus() = status;
  StorageOK() = false;
  return false;
}

void CloseCardFile(CardFile& cf) {
  CloseIndexFile(cf.index);
  CloseRecordFile(cf.data);
}

bool CardFileAdd(CardFile& cf, const CardRecord& record, std::string& key) {
  std::int32_t& ref = State().lastDataRef;
  if (FindKey(cf.index, ref, CopyOf(key))) {
    // Finding the key set StorageOK true, but for an add it means refusal.
    StorageOK() = false;
    return false;
  }
  // A full index stops before the card is stored, not after.
  CheckIndexRoom(cf.index, key, 0);
  StorageOK() = true;
  // AddRecord hands back the slot number through ref, which AddKey then stores with the key, so
  // the record goes first.
  AddRecord(cf.data, &record, ref);
  return AddKey(cf.index, ref, key);
}

bool CardFileDelete(CardFile& cf, std::string& key) {
  std::int32_t& ref = State().lastDataRef;
  if (!FindKey(cf.index, ref, CopyOf(key))) return false;
  // Checked before the slot is freed, so an out-of-range number from the index does not reach the
  // free chain.
  CheckDataRef(cf, ref);
  DeleteRecord(cf.data, ref);
  return DeleteKey(cf.index, ref, key);
}

bool CardFileUpdate(CardFile& cf, const CardRecord& record, std::string& key) {
  std::int32_t& ref = State().lastDataRef;
  if (!FindKey(cf.index, ref, key)) return false;
  CheckDataRef(cf, ref);
  WriteRecord(cf.data, ref, &record);
  return true;
}

bool CardFileStore(CardFile& cf, const CardRecord& record, std::string& key) {
  if (CardFileAdd(cf, record, key)) return true;
  return CardFileUpdate(cf, record, key);
}

bool CardFileFind(CardFile& cf, CardRecord& record, std::string& key, bool exact) {
  std::int32_t& ref = State().lastDataRef;
  if (exact) {
    FindKey(cf.index, ref, key);
  } else {
    std::string& wanted = CopyOf(key);
    // SearchKey cuts its key to KeyLength, so the text is cut alike; a longer one could not be
    // contained in any key. The match may lie anywhere: "EI" accepts "FEIN" as the first key
    // found, but "MEI" refuses "MUT".
    wanted.resize(std::min<std::size_t>(wanted.size(), cf.index.KeyLength));
    StorageOK() = SearchKey(cf.index, ref, key) && key.find(wanted) != std::string::npos;
  }
  if (StorageOK()) ReadCard(cf, record);
  return StorageOK();
}

bool CardFileNext(CardFile& cf, CardRecord& record, std::string& key) {
  // Past the last key no card is read, so record keeps its old contents.
  if (NextKey(cf.index, State().lastDataRef, key)) ReadCard(cf, record);
  return StorageOK();
}

bool CardFilePrev(CardFile& cf, CardRecord& record, std::string& key) {
  if (PrevKey(cf.index, State().lastDataRef, key)) ReadCard(cf, record);
  return StorageOK();
}

void CardFileReset(CardFile& cf) { ClearKeyPosition(cf.index); }

}  // namespace cardfile
