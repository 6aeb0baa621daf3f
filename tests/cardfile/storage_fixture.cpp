/*
 * Prepares terminal, window toolkit, keyboard, page cache and error state anew for each test. The
 * two handlers set in SetUp turn a toolkit failure or a storage stop into a thrown StorageStopped,
 * which StopStatus catches, while the terminal collects a copy of each presented screen for
 * SnapshotRow to read.
 */
#include "storage_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cardfile/card_database.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"

namespace cardfile_test {

void RecordingTerminal::present(const platform::CellScreen& screen) {
  auto shot = std::make_shared<platform::CellScreen::Snapshot>();
  screen.save(*shot);
  shots.push_back(std::move(shot));
  HeadlessTerminal::present(screen);
}

void StorageTest::SetUp() {
  auto terminal = std::make_unique<RecordingTerminal>();
  // Taken before the move, since the platform owns the terminal afterwards.
  terminal_ = terminal.get();
  terminal_->escapeAfterIdlePolls = 20;
  platform::InstallTerminal(std::move(terminal));
  platform::ResetWindowToolkit();
  platform::ResetKeyboard();
  // Negated to stay apart from storage codes: toolkit error 3 comes back as -3.
  platform::SetToolkitFailureHandler([](int error) { throw StorageStopped{-error}; });
  platform::SetScreenRows(25);
  platform::Screen().setRows(25);
  platform::Screen().clear(7);
  ui::InitDialogs();

  cardfile::InitPageCache();
  cardfile::ResetStorageErrors();
  // Throws the reported status, not the handler's argument, so a later failure in the hook does
  // not hide the first code.
  cardfile::SetStorageStopHandler([](int) { throw StorageStopped{cardfile::StorageErrors().reportedStatus}; });
  cardfile::ResetCardDatabaseNames();
  cardfile::LastDataRef() = 0;
}

void StorageTest::TearDown() {
  // Without a handler a storage stop ends the process again.
  cardfile::SetStorageStopHandler(nullptr);
  cardfile::ResetStorageErrors();
  cardfile::ResetPageCache();
  platform::SetToolkitFailureHandler(nullptr);
}

int StorageTest::StopStatus(const std::function<void()>& body) {
  try {
    body();
  } catch (const StorageStopped& stop) {
    return stop.status;
  }
  return 0;
}

std::string StorageTest::FileBytes(const std::string& path) {
  // A missing file gives an empty string, just like an empty one; FileSize tells them apart with
  // -1 and 0.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void StorageTest::WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::int64_t StorageTest::FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

std::string SnapshotRow(const platform::CellScreen::Snapshot& shot, int row, int first, int last) {
  std::string text;
  // Both ends count: 5 to 11 gives seven characters, as raw screen bytes and not UTF-8.
  for (int column = first; column <= last; ++column) text += static_cast<char>(shot.cells[row - 1][column - 1].ch);
  return text;
}

}  // namespace cardfile_test
