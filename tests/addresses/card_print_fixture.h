#pragma once
// A card database in a private temporary directory, on a headless 80 x 25 screen, with the
// printer driver writing every printer byte into TEST.ASC there. Keys are given one per
// wait of the key reader, and the screen is noted at each wait, so boxes that wait can be
// looked at afterwards.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "addresses/card_form.h"
#include "addresses/card_lookup.h"
#include "addresses/card_marks.h"
#include "addresses/card_module_state.h"
#include "addresses/card_printing.h"
#include "cardfile/card_database.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "platform/cell_screen.h"
#include "platform/headless_terminal.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "platform/window_toolkit.h"
#include "printing/print_engine.h"
#include "printing/printer_driver.h"
#include "printing/printer_output.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/info_line.h"
#include "ui/text_area.h"
#include "ui/text_box.h"

namespace card_print_test {

struct StorageStopped {
  int status;
};

struct CardFields {
  const char* code;
  const char* name = "";
  const char* firstName = "";
  const char* company = "";
  const char* addition = "";
  const char* street = "";
  const char* town = "";
  bool marked = false;
};

// Stored as the card form stores its line groups: blank-padded to full width.
inline std::string Padded(const char* text, std::size_t width = 37) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

inline cardfile::CardRecord MakeCard(const CardFields& f) {
  cardfile::CardRecord card{};
  card.Mark.assign(" ");
  card.AccessCode.assign(f.code);
  card.Name.assign(Padded(f.name));
  card.FirstName.assign(Padded(f.firstName));
  card.Company.assign(Padded(f.company));
  card.Addition.assign(Padded(f.addition));
  card.Street.assign(Padded(f.street));
  card.Town.assign(Padded(f.town));
  card.Phone.assign(Padded(""));
  card.TelexFax.assign(Padded(""));
  card.Remarks1.assign(Padded("", 55));
  card.Remarks2.assign(Padded("", 55));
  card.Remarks3.assign(Padded("", 55));
  return card;
}

class CardPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = std::make_unique<platform::HeadlessTerminal>(25);
    terminal_ = terminal.get();
    terminal_->escapeAfterIdlePolls = 2000;
    platform::InstallTerminal(std::move(terminal));
    platform::ResetWindowToolkit();
    platform::ResetKeyboard();
    platform::SetScreenRows(25);
    platform::Screen().setRows(25);
    platform::Screen().clear();
    ui::InitDialogs();
    ui::ResetTextArea();

    cardfile::InitPageCache();
    cardfile::ResetStorageErrors();
    cardfile::SetStorageStopHandler([](int status) { throw StorageStopped{status}; });
    cardfile::ResetCardDatabaseNames();
    cardfile::CardDatabaseNames().showInfo = [](std::string_view) {};

    addresses::ResetCardModule(true);
    addresses::InitCardForm();
    addresses::InstallCardPrinting();
    ASSERT_NE(cardfile::OpenOrCreateCardDatabase(addresses::CardModule().db), cardfile::CardDatabaseOpen::Failed);

    printing::ResetDriverModule();
    printing::ResetOutputModule();
    printing::ResetEngineModule();
    printing::ResetPrinterDriver();
    printing::Driver().DriverName.assign("TEST");
    printing::Driver().Output = 4;  // TEST.ASC: every printer byte
    printing::Driver().PaperLength = 66;
    SetCodes(2, {27, 'M'});         // .BE elite on
    SetCodes(3, {27, 'P'});         // .EE elite off
    printing::OpenPrinterOutput();

    tickHook_ = platform::AddTickHook([this] {
      if (!terminal_->queueEmpty() || platform::KeyPressed()) return;
      screens.emplace_back();
      platform::Screen().save(screens.back());
      terminal_->pushKey(keys_.empty() ? platform::keys::Enter : keys_.front());
      if (!keys_.empty()) keys_.pop_front();
    });
  }

  void TearDown() override {
    platform::RemoveTickHook(tickHook_);
    cardfile::CloseCardDatabase(addresses::CardModule().db);
    printing::ResetOutputModule();
    cardfile::SetStorageStopHandler(nullptr);
    cardfile::ResetStorageErrors();
    cardfile::ResetPageCache();
    addresses::ResetCardModule(true);
  }

  static void SetCodes(int n, std::initializer_list<int> codes) {
    printing::ControlEntry& entry = printing::Driver().Entry(n);
    entry.CodeCount = static_cast<std::uint8_t>(codes.size());
    int k = 0;
    for (int code : codes) entry.Codes[k++] = static_cast<std::uint8_t>(code);
  }

  // Stores the card (and marks it when asked).
  static void AddCard(const CardFields& fields) {
    cardfile::CardRecord card = MakeCard(fields);
    ASSERT_TRUE(addresses::InsertCard(card));
    if (fields.marked) addresses::MarkCard(card);
  }
  // Makes the stored card current, as the module's commands leave it.
  static void MakeCurrent(const char* code) {
    ASSERT_TRUE(addresses::ExactLookup(addresses::CardModule().current, code));
  }

  // Keys given one per wait; Enter when none are left.
  void GiveKeys(std::initializer_list<std::uint8_t> keys) { keys_.insert(keys_.end(), keys); }

  // Everything the printer has received so far.
  std::string Printed() const {
    printing::EndPrintJob();
    std::ifstream in(scratch_.path() / "TEST.ASC", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::string SeenRow(std::size_t screen, int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text += static_cast<char>(screens.at(screen).cells[row - 1][c - 1].ch);
    return text;
  }
  bool SeenAnywhere(std::string_view text) const {
    for (std::size_t s = 0; s < screens.size(); ++s)
      for (int row = 1; row <= 25; ++row)
        if (SeenRow(s, row).find(text) != std::string::npos) return true;
    return false;
  }

  test_support::ScratchDirectory scratch_{"card-print-test-"};
  platform::HeadlessTerminal* terminal_ = nullptr;
  std::vector<platform::CellScreen::Snapshot> screens;

 private:
  std::deque<std::uint8_t> keys_;
  int tickHook_ = -1;
};

// A printed line: the text, or one blank for an empty one, and CR LF.
inline std::string Line(std::string_view text) { return (text.empty() ? std::string(" ") : std::string(text)) + "\r\n"; }
inline std::string EmptyLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += Line("");
  return s;
}

}  // namespace card_print_test
