#pragma once
// A fresh card module in a private temporary directory on a headless 80 x 25 screen.
// Input comes in stages: a stage is handed to the program only when it shows the screen
// with nothing left to read, so the keyboard flush after a message box never eats the keys
// meant for the next dialog. Every shown screen is kept for the checks.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/scratch_directory.h"
#include "cardfile/card_record.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/key_codes.h"

namespace addresses_test {

namespace keys = platform::keys;
using cardfile::CardRecord;

struct Input {
  std::uint8_t key;
  bool plain;
};
using Stage = std::vector<Input>;

// Builds stages: text is plain characters, keys are control or extended keys.
class Script {
 public:
  Script& Text(std::string_view cp437);
  Script& Key(std::uint8_t key);
  // Ends the current stage; the next keys wait for the next time the program waits.
  Script& Then();
  std::vector<Stage> Stages() const;

 private:
  std::vector<Stage> stages_{{}};
};

class StagedTerminal : public platform::HeadlessTerminal {
 public:
  StagedTerminal() : HeadlessTerminal(50, false, true) {}
  void present(const platform::CellScreen& screen) override;
  void Add(const std::vector<Stage>& stages);
  bool StagesLeft() const { return !stages_.empty(); }
  std::vector<std::shared_ptr<platform::CellScreen::Snapshot>> shots;
  // The screen each time a stage was handed over: entry k shows what stage k found.
  std::vector<std::shared_ptr<platform::CellScreen::Snapshot>> released;

 private:
  std::deque<Stage> stages_;
};

struct SeedCard {
  std::string code;
  std::string name;
  std::string town;
  std::string remarks3;
  bool marked = false;
};

class CardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  StagedTerminal& term() { return *terminal_; }
  void Run(const Script& script) { term().Add(script.Stages()); }

  // Writes the cards with the storage engine alone (the module must not be open).
  void Seed(const std::vector<SeedCard>& cards);
  void SeedNumbered(int count, int markEvery = 0);
  // Reopens the database with the engine: every card in key order, and the marks keys.
  std::vector<CardRecord> StoredCards();
  std::vector<std::string> StoredMarks();

  // Opens the module's session with its form on the screen, as RunCardModule does.
  void OpenModule();
  void CloseModule();

  bool Shown(std::string_view cp437) const;
  // The screen the given stage found (0 = the first stage of everything run so far).
  const platform::CellScreen::Snapshot& Before(std::size_t stage) const;
  static std::string ShotRow(const platform::CellScreen::Snapshot& shot, int row, int first = 1, int last = 80);
  static std::string Row(int row, int first = 1, int last = 80) { return platform::Screen().rowText(row, first, last); }
  static std::uint8_t Attr(int column, int row) { return platform::Screen().attrAt(column, row); }
  static std::string Padded(std::string_view text, std::size_t width);

  test_support::ScratchDirectory scratch_{"addresses-test-"};
  StagedTerminal* terminal_ = nullptr;
};

// UTF-8 test text in code page 437.
std::string C(std::string_view utf8);

inline constexpr std::uint8_t BlackOnGrey = 0x70, WhiteOnBlack = 0x0F, WhiteOnBlue = 0x1F;

}  // namespace addresses_test
