/*
 * Opens, creates, repairs and closes a data file of cards together with two key indexes, one over
 * the cards and one over the marked ones. Each step leaves its outcome in StorageOK and
 * StorageStatus, and a failed index open closes what was opened before it. Index repair scans the
 * data file slot by slot. The marked-card walk takes keys from the marks index and fetches each
 * card through the card index.
 */
#include "cardfile/card_database.h"

#include <vector>

#include "cardfile/little_endian.h"
#include "cardfile/storage_status.h"
#include "ui/info_line.h"

namespace cardfile {

namespace {

void Info(std::string_view text) {
  auto& settings = CardDatabaseNames();
  if (settings.showInfo)
    settings.showInfo(text);
  else
    ui::ShowInfo(text);
}

// Closes whatever is open and reports the failure with the status it had.
void CloseAfterFailure(CardDatabase& db, std::int16_t status) {
  if (db.marks.IsOpen()) CloseIndexFile(db.marks);
  if (db.cards.index.IsOpen()) CloseIndexFile(db.cards.index);
  if (db.cards.data.IsOpen()) CloseRecordFile(db.cards.data);
  // Set after the closes, so nothing they do to the status can hide the original failure.
  StorageStatus() = status;
  StorageOK() = false;
}

// The slots on the data file's free chain, as far as the chain can be trusted.
std::vector<bool> FreeSlots(RecordFile& data) {
  std::vector<bool> free(static_cast<std::size_t>(std::max<std::int32_t>(data.RecordCount, 1)), false);
  std::uint8_t link[MaxDataRecordLength];
  std::int32_t n = data.FirstFree;
  // Stops at the end of the chain, at a number outside the file, or at a slot already seen, so a
  // looping chain cannot hang the scan. FirstFree 5 linking to 3, and 3 to -1, marks slots 5 and
  // 3.
  while (n > 0 && n < data.RecordCount && !free[static_cast<std::size_t>(n)]) {
    free[static_cast<std::size_t>(n)] = true;
    ReadRecord(data, n, link);
    n = GetInt32(link);
  }
  return free;
}

}  // namespace

// One instance for the whole program, made on first use. The file names are put together from it
// on each call, so a change applies from the next open.
CardDatabaseSettings& CardDatabaseNames() {
  static CardDatabaseSettings settings;
  return settings;
}

void ResetCardDatabaseNames() { CardDatabaseNames() = CardDatabaseSettings{}; }

std::string CardDataName() { return CardDatabaseNames().baseName + CardDatabaseNames().dataExtension; }
std::string CardIndexName() { return CardDatabaseNames().baseName + CardDatabaseNames().indexExtension; }
std::string CardMarksName() { return CardDatabaseNames().baseName + CardDatabaseNames().marksExtension; }

std::int32_t RebuildCardIndexes(RecordFile& data, IndexFile* cardIndex, IndexFile* marksIndex,
                                const std::function<void(std::int32_t, std::int32_t)>& progress) {
  const std::vector<bool> free = FreeSlots(data);
  const std::int32_t last = data.RecordCount - 1;
  std::int32_t indexed = 0;
  CardRecord card{};
  std::string key;
  key.reserve(AccessCodeLength + 1);
  for (std::int32_t i = 1; i <= last; ++i) {
    if (!free[static_cast<std::size_t>(i)]) {
      card = CardRecord{};
      ReadRecord(data, i, &card);
      if (LooksLikeCard(card)) {
        // Without a card index to fill there is no duplicate test, so each card found counts and
        // may enter the marks.
        bool inIndex = true;
        if (cardIndex != nullptr) {
          key.assign(card.AccessCode.view());
          inIndex = AddKey(*cardIndex, i, key);
        }
        if (inIndex) ++indexed;
        // A card refused as a duplicate stays out of the marks too, since its code already leads
        // to the earlier slot.
        if (inIndex && marksIndex != nullptr && IsMarked(card)) {
          // Assigned again because the block above is skipped when only the marks are rebuilt, and
          // AddKey may have cut the key.
          key.assign(card.AccessCode.view());
          AddKey(*marksIndex, i, key);
        }
      }
    }
    if (progress) progress(i, last);
  }
  // A refused duplicate leaves StorageOK false, yet the rebuild as a whole has succeeded.
  StorageOK() = true;
  return indexed;
}

CardDatabaseOpen OpenOrCreateCardDatabase(CardDatabase& db) {
  db.MarkCount = 0;
  db.marksKey.clear();
  OpenRecordFile(db.cards.data, CardDataName(), CardRecordLength);
  if (!StorageOK()) {
    const std::int16_t status = StorageStatus();
    if (status == StatusFileInUse) return CardDatabaseOpen::InUse;
    // Only a data file that is not there may be made afresh.
    if (status != StatusNotFound) return CardDatabaseOpen::Failed;
    if (!MakeCardFile(db.cards, CardDataName(), CardRecordLength, CardIndexName(), CardKeyLength)) {
      return StorageStatus() == StatusFileInUse ? CardDatabaseOpen::InUse : CardDatabaseOpen::Failed;
    }
    // Marks of a vanished data file mean nothing.
    MakeIndexFile(db.marks, CardMarksName(), CardKeyLength, false);
    return CardDatabaseOpen::Created;
  }

  bool rebuildCards = false, rebuildMarks = false;
  OpenIndexFile(db.cards.index, CardIndexName(), CardKeyLength, false);
  if (!StorageOK()) {
    const std::int16_t status = StorageStatus();
    if (status != StatusNotFound) {
      CloseAfterFailure(db, status);
      return status == StatusFileInUse ? CardDatabaseOpen::InUse : CardDatabaseOpen::Failed;
    }
    rebuildCards = true;
  }
  OpenIndexFile(db.marks, CardMarksName(), CardKeyLength, false);
  if (!StorageOK()) {
    const std::int16_t status = StorageStatus();
    if (status != StatusNotFound) {
      CloseAfterFailure(db, status);
      return status == StatusFileInUse ? CardDatabaseOpen::InUse : CardDatabaseOpen::Failed;
    }
    rebuildMarks = true;
  }
  // Make the missing indexes only once all three files are known to be ours.
  if (rebuildCards) MakeIndexFile(db.cards.index, CardIndexName(), CardKeyLength, false);
  if (rebuildMarks) MakeIndexFile(db.marks, CardMarksName(), CardKeyLength, false);
  if (rebuildCards || rebuildMarks) {
    // An index that opened normally is passed as null, so its entries are not added a second time.
    RebuildCardIndexes(db.cards.data, rebuildCards ? &db.cards.index : nullptr,
                       rebuildMarks ? &db.marks : nullptr);
    return CardDatabaseOpen::Rebuilt;
  }
  StorageOK() = true;
  return CardDatabaseOpen::Opened;
}

bool OpenCardDatabase(CardDatabase& db) {
  db.MarkCount = 0;
  if (!OpenCardFile(db.cards, CardDataName(), CardRecordLength, CardIndexName(), CardKeyLength)) return false;
  OpenIndexFile(db.marks, CardMarksName(), CardKeyLength, false);
  if (!StorageOK()) {
    CloseAfterFailure(db, StorageStatus());
    return false;
  }
  db.marksKey.clear();
  // Walks the whole marks index, so opening takes longer with more marks. The walk ends on a false
  // NextKey, which is why StorageOK is set again below.
  CountMarks(db);
  StorageOK() = true;
  ClearKeyPosition(db.marks);
  return true;
}

// The record number from the marks index is not used: the card is read by its key through the card
// index. False therefore means either the end of the marks or a marked key that the card index
// lacks.
bool NextMarkedCard(CardDatabase& db) {
  std::int32_t ref = 0;
  if (!NextKey(db.marks, ref, db.marksKey)) return false;
  return CardFileFind(db.cards, db.card, db.marksKey, true);
}

void CountMarks(CardDatabase& db) {
  Info(AnalysingMarksText);
  ClearKeyPosition(db.marks);
  db.MarkCount = 0;
  std::int32_t ref = 0;
  std::string key;
  key.reserve(AccessCodeLength + 1);
  while (NextKey(db.marks, ref, key)) ++db.MarkCount;
}

void CloseCardDatabase(CardDatabase& db) {
  Info(ClosingDatabaseText);
  if (db.cards.index.IsOpen()) CloseIndexFile(db.cards.index);
  if (db.cards.data.IsOpen()) CloseRecordFile(db.cards.data);
  if (db.marks.IsOpen()) CloseIndexFile(db.marks);
}

}  // namespace cardfile
