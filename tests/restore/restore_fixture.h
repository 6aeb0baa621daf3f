#pragma once
// A temporary directory per test, and card databases to put into it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "cardfile/card_record.h"

namespace restore_test {

struct CardSeed {
  std::string code;   // access code (CP437)
  bool marked = false;
};

cardfile::CardRecord MakeCard(const CardSeed& seed);

// What a repaired database holds, read back with the storage engine.
struct DatabaseContents {
  std::int32_t slots = 0;        // RecordFileLength of the data file
  std::int32_t freeCount = -1;
  std::vector<std::string> slotCodes;   // access codes of slots 1.. in file order
  std::vector<std::string> indexKeys;   // card index in key order
  std::vector<std::int32_t> indexRefs;
  std::vector<std::string> markKeys;    // marks index in key order
};

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  // Reads base.DAT/.KDX/.TAG (relative to the test directory) with the engine.
  DatabaseContents ReadDatabase(const std::string& base = "KELMO") const;

  test_support::ScratchDirectory scratch_{"vardun_test_", test_support::ScratchDirectory::Mode::Stay};
  const std::string dir_ = scratch_.path().string();
};

// A data file made slot by slot: the header, then the given slots.
std::string DataFileBytes(const std::vector<std::string>& slots, std::int32_t firstFree,
                          std::int32_t freeCount);
std::string CardSlot(const CardSeed& seed);
// A freed slot: the 4-byte link, zeros after it.
std::string FreeSlot(std::int32_t link);

}  // namespace restore_test
