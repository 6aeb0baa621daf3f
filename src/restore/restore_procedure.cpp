#include "restore/restore_procedure.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "cardfile/card_record.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "restore/restore_texts.h"

namespace restore {
namespace {

constexpr int CardKeyLength = 37;
constexpr bool NoDuplicates = false;

// A FEHLER case: the message, and nothing has been changed.
void Abort(ConsoleWriter& out, std::string_view reason) {
  out.writeLine(reason);
  out.writeLine(Texts().abortLine);
  out.writeLine();
}

void Ok(ConsoleWriter& out) { out.writeLine(Texts().ok); }

// A storage failure the engine reports softly (a refused create or open) is as fatal here as
// any other. A refusal without a system code is told as a file that cannot be written.
void StopUnlessOk() {
  if (cardfile::StorageOK()) return;
  if (cardfile::StorageStatus() == 0) cardfile::StorageStatus() = cardfile::StatusWriteFailed;
  cardfile::StorageError();
}

void CloseRaw(cardfile::RecordFile& f) {
  if (f.handle >= 0) ::close(f.handle);
  f.handle = -1;
}

// Works out the names from the typed line; false when the data file cannot be found.
bool FindNames(std::string_view typed, RestoreNames& names) {
  const std::string base = platform::StripExtension(typed);
  names.directory = platform::DirectoryPart(base);
  const std::string stem = platform::FileNamePart(base);
  if (!names.directory.empty() && !platform::ChangeDirectory(names.directory)) return false;
  const std::string typedData = stem + ".DAT";
  if (!platform::FileExists(typedData)) return false;
  // Keep the data file's name exactly as it is on disk (KELMO.DAT also when kelmo.dat was
  // typed); the other files follow its spelling.
  names.dataName = platform::FileNamePart(platform::DisplayName(platform::SystemPath(typedData)));
  // A name on disk with characters outside code page 437 cannot be named back; keep the typed one.
  if (!platform::FileExists(names.dataName)) names.dataName = typedData;
  const std::string diskStem = platform::StripExtension(names.dataName);
  names.backupName = diskStem + ".BAK";
  names.indexName = diskStem + ".KDX";
  names.marksName = diskStem + ".TAG";
  names.shownBase = names.directory + diskStem;
  // "\" separates directories as "/" does; "/" is what is shown.
  std::replace(names.shownBase.begin(), names.shownBase.end(), '\\', platform::PathSeparator);
  return true;
}

bool NamesFitEngine(const RestoreNames& names) {
  for (const std::string* name : {&names.dataName, &names.backupName, &names.indexName,
                                  &names.marksName}) {
    if (name->size() > static_cast<std::size_t>(cardfile::MaxFileNameLength)) return false;
  }
  return true;
}

void WriteBanner(ConsoleWriter& out) {
  const RestoreTexts& t = Texts();
  out.writeLine();
  out.setColour(White);
  out.writeLine(t.banner);
  out.writeLine();
  out.setColour(BlinkingWhite);
  out.writeLine(t.attention);
  out.setColour(LightGrey);
  for (const std::string& line : t.warning) out.writeLine(line);
}

void WriteClosingText(ConsoleWriter& out, const RestoreNames& names) {
  const RestoreTexts& t = Texts();
  out.writeLine();
  for (const std::string& line : t.closingHead) out.writeLine(line);
  out.writeLine(names.shownBase + t.bakSuffix);
  for (const std::string& line : t.closingTail) out.writeLine(line);
}

// Every slot of the damaged file that looks like a card goes into a fresh data file.
void CopyCards(RestoreState& s, ConsoleWriter& out, const std::function<void()>& poll) {
  const RestoreTexts& t = Texts();
  out.write(t.makeDataFile);
  cardfile::MakeRecordFile(s.newData, s.names.dataName, cardfile::CardRecordLength);
  StopUnlessOk();
  Ok(out);

  out.write(t.copySlots);
  out.setColour(BlinkingLightGrey);
  out.gotoColumn(CounterColumn);
  std::array<std::uint8_t, cardfile::CardRecordLength> slot{};
  cardfile::CardRecord card{};
  for (std::int32_t i = 0; i <= s.last; ++i) {
    if (poll) poll();
    if (!s.oldData.next(slot.data())) {
      cardfile::StorageStatus() = cardfile::StatusReadFailed;
      cardfile::StorageError();
    }
    std::memcpy(&card, slot.data(), sizeof card);
    if (!cardfile::LooksLikeCard(card)) continue;
    ++s.copied;
    cardfile::WriteRecord(s.newData, s.copied, slot.data());
    out.writeCounter(s.last - i, CounterColumn);
  }
  out.setColour(LightGrey);
  out.rewriteLine(t.copySlots + t.ok);
  out.writeLine();
  cardfile::CloseRecordFile(s.newData);
  s.oldData.close();
  s.phase = RestorePhase::Indexing;
}

// Fresh card and marks indexes, filled from the new data file.
void RebuildIndexes(RestoreState& s, ConsoleWriter& out, const std::function<void()>& poll) {
  const RestoreTexts& t = Texts();
  out.write(t.deleteIndexes);
  platform::DeleteIfExists(s.names.indexName);
  platform::DeleteIfExists(s.names.marksName);
  Ok(out);
  if (poll) poll();

  out.write(t.makeCardIndex);
  cardfile::MakeIndexFile(s.cardIndex, s.names.indexName, CardKeyLength, NoDuplicates);
  Ok(out);
  out.write(t.makeMarksIndex);
  cardfile::MakeIndexFile(s.marksIndex, s.names.marksName, CardKeyLength, NoDuplicates);
  Ok(out);

  out.write(t.rebuildKeys);
  cardfile::OpenRecordFile(s.newData, s.names.dataName, cardfile::CardRecordLength);
  StopUnlessOk();
  out.setColour(BlinkingLightGrey);
  out.gotoColumn(CounterColumn);
  const std::int32_t n = cardfile::RecordFileLength(s.newData) - 1;
  cardfile::CardRecord card{};
  std::string key;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (poll) poll();
    cardfile::ReadRecord(s.newData, i, &card);
    key.assign(card.AccessCode.view());
    // A second card with the same code stays in the data file without an index entry; it
    // must not reach the marks index either, where the code would stand for the first card.
    const bool indexed = cardfile::AddKey(s.cardIndex, i, key);
    if (indexed && cardfile::IsMarked(card)) {
      key.assign(card.AccessCode.view());
      cardfile::AddKey(s.marksIndex, i, key);
    }
    out.writeCounter(n - i, CounterColumn);
  }
  out.setColour(LightGrey);
  out.rewriteLine(t.rebuildKeys + t.ok);
  out.writeLine();

  out.write(t.closeFiles);
  cardfile::CloseRecordFile(s.newData);
  cardfile::CloseIndexFile(s.cardIndex);
  cardfile::CloseIndexFile(s.marksIndex);
  s.phase = RestorePhase::Done;
  Ok(out);
}

// Puts the previous Ctrl-Alt-Del hook back when the run ends.
class NoticeOnConsole {
 public:
  explicit NoticeOnConsole(ConsoleWriter& out) : previous_(platform::Keyboard().ctrlAltDelHook) {
    platform::Keyboard().ctrlAltDelHook = [&out] { out.interject(Texts().ctrlAltDelNotice); };
  }
  ~NoticeOnConsole() { platform::Keyboard().ctrlAltDelHook = previous_; }
  NoticeOnConsole(const NoticeOnConsole&) = delete;
  NoticeOnConsole& operator=(const NoticeOnConsole&) = delete;

 private:
  std::function<void()> previous_;
};

// The run works in the data file's directory; the caller's directory comes back at the end.
// Held as a descriptor: a directory name need not survive the trip through code page 437.
class DirectoryGuard {
 public:
  DirectoryGuard() : fd_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~DirectoryGuard() {
    if (fd_ < 0) return;
    [[maybe_unused]] const int back = ::fchdir(fd_);
    ::close(fd_);
  }
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;

 private:
  int fd_;
};

}  // namespace

RestoreState& Restore() {
  static RestoreState state;
  return state;
}

void ResetRestore() {
  RestoreState& s = Restore();
  s.phase = RestorePhase::Idle;
  s.names = RestoreNames{};
  s.oldData.close();
  s.newData = cardfile::RecordFile{};
  s.cardIndex = cardfile::IndexFile{};
  s.marksIndex = cardfile::IndexFile{};
  s.last = -1;
  s.copied = 0;
  s.console = nullptr;
}

void AbandonRestore() {
  RestoreState& s = Restore();
  switch (s.phase) {
    case RestorePhase::Copying:
      CloseRaw(s.newData);
      s.oldData.close();
      platform::DeleteIfExists(s.names.dataName);
      platform::RenameFile(s.names.backupName, s.names.dataName);
      break;
    case RestorePhase::Indexing:
      CloseRaw(s.newData);
      CloseRaw(s.cardIndex.file);
      CloseRaw(s.marksIndex.file);
      platform::DeleteIfExists(s.names.indexName);
      platform::DeleteIfExists(s.names.marksName);
      break;
    case RestorePhase::Idle:
    case RestorePhase::Done:
      return;
  }
  s.phase = RestorePhase::Idle;
  if (s.console) {
    s.console->setColour(LightGrey);
    s.console->writeLine();
    s.console->writeLine(Texts().abortLine);
    s.console->writeLine();
    s.console->resetColours();
  }
}

int RunRestore(ConsoleWriter& out, const NameSource& readName, const std::function<void()>& poll) {
  ResetRestore();
  RestoreState& s = Restore();
  s.console = &out;
  NoticeOnConsole notice(out);
  DirectoryGuard directory;
  const RestoreTexts& t = Texts();

  WriteBanner(out);
  if (poll) poll();
  out.write(t.namePrompt);
  const std::optional<std::string> typed = readName();
  if (!typed) {
    out.writeLine();
    out.resetColours();
    s.console = nullptr;
    return ExitBreak;
  }
  out.echoed(*typed);
  out.writeLine();

  auto finish = [&] {
    out.resetColours();
    s.console = nullptr;
    return 0;
  };
  if (!FindNames(*typed, s.names)) {
    Abort(out, t.notFound);
    return finish();
  }
  if (!NamesFitEngine(s.names)) {
    Abort(out, t.nameTooLong);
    return finish();
  }
  if (platform::FileSizeOf(s.names.dataName) > platform::DiskFree(0)) {
    Abort(out, t.noDiskSpace);
    return finish();
  }
  switch (s.oldData.open(s.names.dataName)) {
    case SlotReader::OpenResult::Opened: break;
    case SlotReader::OpenResult::Missing: Abort(out, t.notFound); return finish();
    case SlotReader::OpenResult::InUse: Abort(out, t.inUse); return finish();
  }
  if (poll) poll();

  out.write(t.prepare);
  platform::DeleteIfExists(s.names.backupName);
  if (!platform::RenameFile(s.names.dataName, s.names.backupName)) {
    s.oldData.close();
    out.writeLine();
    Abort(out, t.renameFailed);
    return finish();
  }
  s.phase = RestorePhase::Copying;
  s.last = s.oldData.slotCount() - 1;
  s.copied = 0;
  Ok(out);

  CopyCards(s, out, poll);
  RebuildIndexes(s, out, poll);
  WriteClosingText(out, s.names);
  return finish();
}

}  // namespace restore
