/*
 * Resets the platform, storage and module state the tests share, writes starting cards, feeds keys
 * and reads back the results. Run queues a script's stages in the terminal, and present releases
 * them one by one while the tested call runs, so the script has to be queued before that call.
 * Checks then use the screens that present recorded or the database, reopened through a handle of
 * its own.
 */
#include "card_fixture.h"

#include "addresses/card_form.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "addresses/memo_commands.h"
#include "cardfile/card_database.h"
#include "cardfile/card_file.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/window_toolkit.h"
#include "ui/choice_list.h"
#include "ui/dialog_colours.h"
#include "ui/dialog_state.h"
#include "ui/help_viewer.h"
#include "ui/input_field.h"
#include "ui/pulldown_menu.h"
#include "ui/text_area.h"

namespace addresses_test {

// Thrown by the handlers that SetUp installs, so a fatal stop unwinds to the test; status holds
// the negated toolkit error, -1 for a menu failure, or the reported storage status.
struct Stopped {
  int status;
};

std::string C(std::string_view utf8) { return platform::Utf8ToCp437(utf8); }

Script& Script::Text(std::string_view cp437) {
  for (char c : cp437) {
    // The cast is needed because char may be signed: 0x81 has to count as 129, a plain character,
    // not as a negative number below 32.
    const auto k = static_cast<std::uint8_t>(c);
    stages_.back().push_back({k, k >= 32});
  }
  return *this;
}

Script& Script::Key(std::uint8_t key) {
  stages_.back().push_back({key, false});
  return *this;
}

Script& Script::Then() {
  stages_.emplace_back();
  return *this;
}

std::vector<Stage> Script::Stages() const { return stages_; }

void StagedTerminal::present(const platform::CellScreen& screen) {
  auto shot = std::make_shared<platform::CellScreen::Snapshot>();
  screen.save(*shot);
  shots.push_back(std::move(shot));
  // At most one stage goes out per call, and only once the earlier keys are used up. released
  // shares the snapshot just taken, which shows the screen before these keys act.
  if (queueEmpty() && !stages_.empty()) {
    released.push_back(shots.back());
    for (const Input& in : stages_.front()) pushKey(in.key, in.plain);
    stages_.pop_front();
  }
  HeadlessTerminal::present(screen);
}

void StagedTerminal::Add(const std::vector<Stage>& stages) {
  // Appending keeps the numbering running over several runs: after a first script of six stages,
  // the next one starts at Before(6).
  for (const Stage& s : stages) stages_.push_back(s);
}

void CardTest::SetUp() {
  auto terminal = std::make_unique<StagedTerminal>();
  terminal_ = terminal.get();
  terminal_->escapeAfterIdlePolls = 30;
  platform::InstallTerminal(std::move(terminal));
  platform::ResetWindowToolkit();
  platform::ResetKeyboard();
  platform::SetToolkitFailureHandler([](int error) { throw Stopped{-error}; });
  platform::SetScreenRows(25);
  platform::Screen().setRows(25);
  platform::Screen().clear(7);
  platform::Screen().setCursorShape(platform::CursorShape::Underline);
  ui::ResetDialogColours();
  ui::ResetTextArea();
  ui::ResetFieldOptions();
  ui::InitDialogs();
  ui::ResetMenuState();
  ui::Menus().failure = [](std::string_view) { throw Stopped{-1}; };
  ui::SetMenuSpacingThreshold(1);
  ui::ResetChoiceListState();
  ui::ResetHelpViewerState();

  cardfile::ResetPageCache();
  cardfile::InitPageCache();
  cardfile::ResetStorageErrors();
  cardfile::SetStorageStopHandler([](int) { throw Stopped{cardfile::StorageErrors().reportedStatus}; });
  cardfile::ResetCardDatabaseNames();
  cardfile::LastDataRef() = 0;

  addresses::ResetCardModule();
  addresses::ResetMemoState();
  addresses::InstallAddresses();
}

// The module is closed while the stop handlers and the page cache are still in place; only then
// are they reset.
void CardTest::TearDown() {
  addresses::CloseCardSession();
  addresses::CloseCardForm();
  cardfile::SetStorageStopHandler(nullptr);
  cardfile::ResetStorageErrors();
  cardfile::ResetPageCache();
  platform::SetToolkitFailureHandler(nullptr);
}

void CardTest::Seed(const std::vector<SeedCard>& cards) {
  cardfile::CardDatabase db;
  cardfile::OpenOrCreateCardDatabase(db);
  ASSERT_TRUE(cardfile::StorageOK());
  for (const SeedCard& s : cards) {
    CardRecord card{};
    card.Mark.assign(s.marked ? "*" : " ");
    card.AccessCode.assign(s.code);
    card.Name.assign(Padded(s.name, 37));
    card.FirstName.assign(Padded("", 37));
    card.Company.assign(Padded("", 37));
    card.Addition.assign(Padded("", 37));
    card.Street.assign(Padded("", 37));
    card.Town.assign(Padded(s.town, 37));
    card.Phone.assign(Padded("", 37));
    card.TelexFax.assign(Padded("", 37));
    card.Remarks1.assign(Padded("", 55));
    card.Remarks2.assign(Padded("", 55));
    card.Remarks3.assign(Padded(s.remarks3, 55));
    std::string key = s.code;
    ASSERT_TRUE(cardfile::CardFileAdd(db.cards, card, key)) << s.code;
    if (s.marked) {
      std::string mark = s.code;
      // LastDataRef() refers to the card just added, so the mark has to be entered before the next
      // add.
      cardfile::AddKey(db.marks, cardfile::LastDataRef(), mark);
    }
  }
  cardfile::CloseCardDatabase(db);
}

void CardTest::SeedNumbered(int count, int markEvery) {
  std::vector<SeedCard> cards;
  for (int i = 1; i <= count; ++i) {
    char code[16];
    // Zero padding makes text order equal number order: K00009 sorts before K00010, while K9 would
    // sort after K10.
    std::snprintf(code, sizeof code, "K%05d", i);
    // Testing markEvery > 0 first avoids a division by zero; markEvery 5 marks cards 5, 10, 15 and
    // so on.
    cards.push_back({code, "Name " + std::to_string(i), "Ort " + std::to_string(i), "",
                     markEvery > 0 && i % markEvery == 0});
  }
  Seed(cards);
}

std::vector<CardRecord> CardTest::StoredCards() {
  std::vector<CardRecord> cards;
  cardfile::CardDatabase db;
  EXPECT_TRUE(cardfile::OpenCardDatabase(db));
  // The failed open is already reported, so the caller just gets an empty list.
  if (!db.IsOpen()) return cards;
  cardfile::CardFileReset(db.cards);
  CardRecord card{};
  std::string key;
  while (cardfile::CardFileNext(db.cards, card, key)) cards.push_back(card);
  cardfile::CloseCardDatabase(db);
  return cards;
}

std::vector<std::string> CardTest::StoredMarks() {
  std::vector<std::string> marks;
  cardfile::CardDatabase db;
  EXPECT_TRUE(cardfile::OpenCardDatabase(db));
  if (!db.IsOpen()) return marks;
  cardfile::ClearKeyPosition(db.marks);
  std::int32_t ref = 0;
  std::string key;
  while (cardfile::NextKey(db.marks, ref, key)) marks.push_back(key);
  cardfile::CloseCardDatabase(db);
  return marks;
}

void CardTest::OpenModule() {
  addresses::CardModuleState& m = addresses::CardModule();
  addresses::ClearCard(m.current);
  addresses::OpenCardForm(m.current);
  ASSERT_TRUE(addresses::OpenCardSession());
}

void CardTest::CloseModule() {
  addresses::CloseCardSession();
  addresses::CloseCardForm();
}

// Searches the shots of the whole test, not just the last run, one row at a time, so a text split
// over two rows is not found.
bool CardTest::Shown(std::string_view cp437) const {
  for (const auto& shot : terminal_->shots)
    for (int r = 0; r < platform::MaxScreenRows; ++r) {
      std::string row;
      for (int c = 0; c < platform::ScreenColumns; ++c) row += static_cast<char>(shot->cells[r][c].ch);
      if (row.find(cp437) != std::string::npos) return true;
    }
  return false;
}

const platform::CellScreen::Snapshot& CardTest::Before(std::size_t stage) const {
  // Returned for a stage that was never released, instead of reading past the end of the vector.
  static const platform::CellScreen::Snapshot none{};
  return stage < terminal_->released.size() ? *terminal_->released[stage] : none;
}

std::string CardTest::ShotRow(const platform::CellScreen::Snapshot& shot, int row, int first, int last) {
  std::string text;
  // Rows and columns count from 1 and last is included: row 6, columns 41 to 46, reads
  // cells[5][40] to cells[5][45].
  for (int c = first; c <= last; ++c) text += static_cast<char>(shot.cells[row - 1][c - 1].ch);
  return text;
}

std::string CardTest::Padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace addresses_test
