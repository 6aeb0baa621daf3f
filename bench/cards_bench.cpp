// The card module with 30000 cards: entering it (opening the database and counting the
// marks), counting the marks alone, stepping card by card on the form, and the sorted
// list's PgDn and incremental search. Runs on the headless terminal in a temporary
// directory; one card in ten is marked.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "addresses/card_form.h"
#include "addresses/card_list.h"
#include "addresses/card_marks.h"
#include "addresses/card_module.h"
#include "addresses/card_module_state.h"
#include "cardfile/card_database.h"
#include "cardfile/card_file.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_status.h"
#include "platform/headless_terminal.h"
#include "platform/key_codes.h"
#include "platform/window_toolkit.h"
#include "ui/dialog_state.h"
#include "ui/pulldown_menu.h"

namespace {

constexpr int CardCount = 30000;
// Cards 0, 10, 20 and so on are marked, which makes 3000 marks.
constexpr int MarkEvery = 10;

// Does not own the terminal, which passes to InstallTerminal; it is null until TheDatabase has
// been called once.
platform::HeadlessTerminal* g_terminal = nullptr;

// The zero padding makes text order equal number order, so Code(CardCount - 1) is the last card in
// key order. The stepping benchmark relies on that.
std::string Code(int i) {
  char code[32];
  std::snprintf(code, sizeof code, "KUNDE %06d", i);
  return code;
}

// A 30000-card database in a fresh directory, made once for all benchmarks.
class Database {
 public:
  Database() {
    char pattern[] = "/tmp/cards-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);

    auto terminal = std::make_unique<platform::HeadlessTerminal>(50, false, true);
    // The raw pointer has to be taken before the move below empties the unique_ptr.
    g_terminal = terminal.get();
    platform::InstallTerminal(std::move(terminal));
    platform::SetScreenRows(25);
    ui::InitDialogs();
    cardfile::InitPageCache();
    addresses::InstallAddresses();

    cardfile::CardDatabase db;
    cardfile::OpenOrCreateCardDatabase(db);
    for (int i = 0; i < CardCount; ++i) {
      cardfile::CardRecord card{};
      const bool marked = i % MarkEvery == 0;
      card.Mark.assign(marked ? "*" : " ");
      card.AccessCode.assign(Code(i));
      card.Name.assign("Name " + std::to_string(i));
      card.Town.assign("Ort " + std::to_string(i % 977));
      std::string key = Code(i);
      cardfile::CardFileAdd(db.cards, card, key);
      if (marked) {
        std::string mark = Code(i);
        // LastDataRef refers to the record stored last, so the mark must be added before another
        // card is; it ties the mark's key to this card.
        cardfile::AddKey(db.marks, cardfile::LastDataRef(), mark);
      }
    }
    cardfile::CloseCardDatabase(db);
  }
  ~Database() {
    // The error_code overload reports failure without throwing, which matters in a destructor that
    // runs at program exit.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::string dir_;
};

// The first caller builds the database, so each benchmark calls this ahead of its loop; a filtered
// run works too, and the building is not timed.
Database& TheDatabase() {
  static Database db;
  return db;
}

// The form opens before the session, and CloseModule undoes the two in reverse order.
void OpenModule() {
  addresses::CardModuleState& m = addresses::CardModule();
  addresses::ClearCard(m.current);
  addresses::OpenCardForm(m.current);
  addresses::OpenCardSession();
}

void CloseModule() {
  addresses::CloseCardSession();
  addresses::CloseCardForm();
}

void BM_EnterModule(benchmark::State& state) {
  TheDatabase();
  for (auto _ : state) {
    OpenModule();
    benchmark::DoNotOptimize(addresses::CardModule().markedCount);
    CloseModule();
  }
  state.counters["marks"] = static_cast<double>(addresses::CardModule().markedCount);
}
BENCHMARK(BM_EnterModule)->Unit(benchmark::kMillisecond);

void BM_CountMarks(benchmark::State& state) {
  TheDatabase();
  OpenModule();
  for (auto _ : state) benchmark::DoNotOptimize(addresses::CountMarkedCards());
  CloseModule();
}
BENCHMARK(BM_CountMarks)->Unit(benchmark::kMillisecond);

void BM_NextCardOnTheForm(benchmark::State& state) {
  TheDatabase();
  OpenModule();
  for (auto _ : state) {
    addresses::NextCard();
    // Stepping past the last card would beep and stay put, timing the failure path. Going back to
    // the first card keeps the steps real ones, at the cost of one extra call per round of 30000
    // cards.
    if (addresses::CardModule().current.AccessCode.view() == Code(CardCount - 1)) addresses::FirstCard();
  }
  CloseModule();
}
BENCHMARK(BM_NextCardOnTheForm)->Unit(benchmark::kMicrosecond);

void BM_ListPageDown(benchmark::State& state) {
  TheDatabase();
  OpenModule();
  constexpr int Pages = 100;
  for (auto _ : state) {
    state.PauseTiming();
    // Forgets where the previous run left the list, so every iteration pages through the same
    // cards.
    addresses::CardModule().ListTopKey.clear();
    for (int i = 0; i < Pages; ++i) g_terminal->pushKey(platform::keys::PgDn);
    // The queued Escape ends RunCardList, which reads its keys from this queue and would otherwise
    // run out of input.
    g_terminal->pushKey(platform::keys::Escape);
    state.ResumeTiming();
    addresses::RunCardList();
  }
  // The two flags turn the count into time per key: 100 keys in a 50 ms iteration show as 0.5 ms.
  // Opening and leaving the list are spread over the keys as well.
  state.counters["per PgDn"] =
      benchmark::Counter(static_cast<double>(Pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  CloseModule();
}
BENCHMARK(BM_ListPageDown)->Unit(benchmark::kMillisecond);

void BM_ListIncrementalSearch(benchmark::State& state) {
  TheDatabase();
  OpenModule();
  for (auto _ : state) {
    state.PauseTiming();
    addresses::CardModule().ListTopKey.clear();
    // Eleven characters, each a key press that narrows the search; the full text is the beginning
    // of the ten codes 023450 to 023459. The 11.0 in the counter below must change with this text.
    g_terminal->pushText("KUNDE 02345");
    g_terminal->pushKey(platform::keys::Escape);
    state.ResumeTiming();
    addresses::RunCardList();
  }
  state.counters["per key"] =
      benchmark::Counter(11.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  CloseModule();
}
BENCHMARK(BM_ListIncrementalSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
