#pragma once
// A fresh storage engine in a private temporary directory, on a headless screen. A storage
// stop throws StorageStopped instead of ending the test program.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"

namespace cardfile_test {

struct StorageStopped {
  int status;
};

// Keeps a copy of the screen every time it is presented, so a box that waits for a key can
// be looked at afterwards.
class RecordingTerminal : public platform::HeadlessTerminal {
 public:
  RecordingTerminal() : HeadlessTerminal(50, false, true) {}
  void present(const platform::CellScreen& screen) override;
  std::vector<std::shared_ptr<platform::CellScreen::Snapshot>> shots;
};

class StorageTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  RecordingTerminal& term() { return *terminal_; }
  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs body and returns the status of the storage stop it ended in (0 when none).
  static int StopStatus(const std::function<void()>& body);

  static std::string FileBytes(const std::string& path);
  static void WriteFileBytes(const std::string& path, const std::string& bytes);
  static std::int64_t FileSize(const std::string& path);

 private:
  test_support::ScratchDirectory scratch_{"cardfile-test-"};
  const std::string dir_ = scratch_.path().string();
  RecordingTerminal* terminal_ = nullptr;
};

// Text of a row of a snapshot.
std::string SnapshotRow(const platform::CellScreen::Snapshot& shot, int row, int first = 1, int last = 80);

}  // namespace cardfile_test
