#pragma once
// Vardun's repair of a card database: the damaged data file is kept as base + ".BAK",
// every slot that still looks like a card is copied into a fresh base + ".DAT", and the card
// index (".KDX") and the marks index (".TAG") are built anew from the copied cards.
//
// The dialogue runs on a ConsoleWriter; the one typed line comes from a NameSource.
// Storage failures while the new files are written end in the engine's storage error box.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cardfile/btree_index.h"
#include "cardfile/record_file.h"
#include "restore/console_writer.h"
#include "restore/slot_reader.h"

namespace restore {

// The typed name in CP437, or nothing when Ctrl-Break ended the prompt. The prompt is
// still in the console's buffer: the source flushes it once it is ready for Ctrl-Break.
using NameSource = std::function<std::optional<std::string>()>;

inline constexpr int ExitBreak = 255;

// How far a run has come, so that an interrupted run can leave the files consistent.
enum class RestorePhase {
  Idle,       // nothing changed yet
  Copying,    // the damaged file is the backup; the new data file is being written
  Indexing,   // the new data file is complete; the indexes are being built
  Done,
};

// The names of one repair. All but shownBase are relative to `directory`, where the run
// works (the storage engine limits names to 66 characters, a directory path need not fit).
struct RestoreNames {
  std::string directory;   // the typed directory part, "" for the current directory
  std::string shownBase;   // directory + base name, for the closing text
  std::string dataName;    // base + ".DAT" as found on disk
  std::string backupName;  // base + ".BAK"
  std::string indexName;   // base + ".KDX"
  std::string marksName;   // base + ".TAG"
};

struct RestoreState {
  RestorePhase phase = RestorePhase::Idle;
  RestoreNames names;
  SlotReader oldData;
  cardfile::RecordFile newData;
  cardfile::IndexFile cardIndex;
  cardfile::IndexFile marksIndex;
  std::int32_t last = -1;    // last slot number of the damaged file
  std::int32_t copied = 0;   // cards copied
  ConsoleWriter* console = nullptr;
};

RestoreState& Restore();
// A fresh state (each run starts from it).
void ResetRestore();

// Runs the whole dialogue and repair. Returns the exit code: 0, or 255 after Ctrl-Break at
// the prompt. `poll` runs between steps and slots (the keyboard lock's signals).
int RunRestore(ConsoleWriter& console, const NameSource& readName,
               const std::function<void()>& poll = {});

// Leaves the files of an interrupted run consistent: while copying, the new data file is
// removed and the damaged file put back under its name; while indexing, the unfinished
// indexes are removed (Tavrin rebuilds missing indexes from the data file). Uses no storage
// engine call, so it is safe on the way out of a storage error.
void AbandonRestore();

}  // namespace restore
