#pragma once
// The card database: three files in the current directory,
//   KELMO.DAT  record file of 512-byte cards
//   KELMO.KDX  index, key length 37, no duplicates: access code -> record number
//   KELMO.TAG  index, key length 37, no duplicates: the same, only for marked cards
// A card is marked when its Mark is "*" and its key is in KELMO.TAG.
//
// Opening (card module): an existing data file is never emptied. A missing or unreadable
// index is rebuilt from the data file (RebuildCardIndexes); only a missing data file makes a
// fresh, empty set. While open, all three files are locked (record_file.h); when another
// program holds them, nothing is opened or created and the result is InUse, with
// StorageStatus 32, so the caller can show CardDatabaseInUseText.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cardfile/btree_index.h"
#include "cardfile/card_file.h"
#include "cardfile/card_record.h"

namespace cardfile {

inline constexpr std::string_view CardDatabaseInUseText =
    "Die Adre\xE1" "datei wird gerade von einem anderen Programm benutzt!";
inline constexpr std::string_view CardDatabaseOpenFailedText =
    "Die Adre\xE1" "datei kann nicht ge\x94" "ffnet werden!";
inline constexpr std::string_view ClosingDatabaseText = "Datenbank wird geschlossen";
inline constexpr std::string_view AnalysingMarksText = "Analysiere Markierungen...";

inline constexpr int CardKeyLength = 37;

// One open card database: the card file with its index, the marks index, and what the
// serial letters walk with (the current card, the current marks key, MarkCount).
struct CardDatabase {
  CardFile cards;
  IndexFile marks;
  CardRecord card{};
  std::string marksKey;
  std::int32_t MarkCount = 0;

  bool IsOpen() const { return cards.data.IsOpen(); }
};

struct CardDatabaseSettings {
  std::string baseName = "KELMO";
  std::string dataExtension = ".DAT";
  std::string indexExtension = ".KDX";
  std::string marksExtension = ".TAG";
  // The info line; ui::ShowInfo unless replaced.
  std::function<void(std::string_view)> showInfo;
};

CardDatabaseSettings& CardDatabaseNames();
void ResetCardDatabaseNames();
std::string CardDataName();     // "KELMO.DAT"
std::string CardIndexName();    // "KELMO.KDX"
std::string CardMarksName();    // "KELMO.TAG"

enum class CardDatabaseOpen {
  Opened,     // all three files were there
  Created,    // no data file: a fresh, empty set was made
  Rebuilt,    // the data file was kept, a missing or unreadable index was rebuilt from it
  InUse,      // another program holds the files; nothing opened, nothing created
  Failed,     // the data file exists but cannot be opened (StorageStatus tells why)
};

// The file steps of the card module's OpenCardSession, keeping the data file as above.
// StorageOK is true for Opened, Created and Rebuilt.
CardDatabaseOpen OpenOrCreateCardDatabase(CardDatabase& db);

// Fills the card index and/or the marks index (either may be null; both must be open and
// are expected empty) from the open data file: every slot from 1 on that is not on the
// data file's free chain and looks like a card (LooksLikeCard) adds its access code with
// its slot number; marked cards also go into the marks index. A second card with the same
// access code stays in the data file without an index entry. progress, when set, is called
// after each slot with the slot number and the last slot number. Returns the cards indexed.
std::int32_t RebuildCardIndexes(RecordFile& data, IndexFile* cardIndex, IndexFile* marksIndex,
                                const std::function<void(std::int32_t, std::int32_t)>& progress = {});

// `OpenCardDatabase` (serial letters): opens the three files without creating any; counts
// the marks and clears the marks position. False when they cannot be opened (then nothing
// stays open; StorageStatus 32 when another program holds them).
bool OpenCardDatabase(CardDatabase& db);
// `NextMarkedCard`: the next marked card in key order into db.card.
bool NextMarkedCard(CardDatabase& db);
// `CountMarks`: MarkCount := number of keys in the marks index.
void CountMarks(CardDatabase& db);
// `CloseCardDatabase`: info line "Datenbank wird geschlossen", card file, marks index.
// Safe on a database that is not (or only partly) open.
void CloseCardDatabase(CardDatabase& db);

}  // namespace cardfile
