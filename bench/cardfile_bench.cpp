// The card-file engine against SQLite on one workload: 30000 cards added in random order,
// each found by its access code, all stepped through in key order, all deleted. Each engine
// runs the whole workload per iteration; the phases are reported as counters (ms) and the
// ratios are printed at the end.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "cardfile/card_database.h"
#include "cardfile/card_file.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_status.h"

#ifdef TAVRIN_HAVE_SQLITE
#include <sqlite3.h>
#endif

// Counts heap allocations, to show that the engine's record and index operations make none.
static long g_allocations = 0;
// Replaces the global operator, so library and container allocations count as well; a caller must
// take the difference of two readings around the section it measures. malloc may answer a request
// for 0 bytes with null, which would look like exhaustion here, so at least one byte is requested.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The memory comes from malloc above, so both forms of delete must hand it to free; changing one
// side alone would mismatch the pair.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Also the number of cards the step phases must come to, so a lost or doubled card fails the run.
constexpr int CardCount = 30000;

struct Workload {
  std::vector<std::string> addOrder, findOrder, deleteOrder;
  Workload() {
    // A fixed seed repeats the same shuffles from run to run, so timings of one build stay
    // comparable.
    std::mt19937 rng(4711);
    for (int i = 0; i < CardCount; ++i) {
      char code[32];
      // Multiplying by 7919 modulo the prime 1000003 scatters the numbers without repeating one,
      // which the unique index needs. For i = 127 the product is 1005713, the remainder 5710 and
      // the code "KUNDE 005710".
      std::snprintf(code, sizeof code, "KUNDE %06d", static_cast<int>((static_cast<long>(i) * 7919) % 1000003));
      addOrder.push_back(code);
    }
    std::shuffle(addOrder.begin(), addOrder.end(), rng);
    findOrder = addOrder;
    std::shuffle(findOrder.begin(), findOrder.end(), rng);
    deleteOrder = addOrder;
    std::shuffle(deleteOrder.begin(), deleteOrder.end(), rng);
  }
};

// Built on the first call and shared afterwards, so both engines get identical orders and the
// shuffling stays outside the timed phases.
const Workload& Cards() {
  static const Workload workload;
  return workload;
}

// The braces zero the record first, so fields not assigned here hold zeros and not stray bytes
// when the whole struct is stored as a blob.
cardfile::CardRecord CardFor(const std::string& code) {
  cardfile::CardRecord card{};
  card.Mark.assign(" ");
  card.AccessCode.assign(code);
  card.Name.assign("Mustermann");
  card.FirstName.assign("Erika");
  // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
  // "e" would become part of the escape.
  card.Street.assign("Hauptstra\xE1" "e 1");
  card.Town.assign("12345 Musterstadt");
  return card;
}

// Makes a new directory the working directory for one iteration, since the engines open their
// files by relative names. Declare it before the database object, so that it is destroyed after
// it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/cardfile-bench-XXXXXX";
    // mkdtemp writes the final name into its argument, which is why the pattern is a local array
    // and not a literal.
    path_ = ::mkdtemp(pattern);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    // The process has to leave the directory before it is deleted, or it would be left without a
    // valid working directory.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path path_, old_;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Milliseconds per phase, used first as sums over the iterations and then, in Report, as averages.
struct Phases {
  double add = 0, find = 0, step = 0, remove = 0;
};
// Filled by Report under "engine" and "sqlite"; main looks up the same two names for the ratios.
std::map<std::string, Phases> g_phases;

// Call it after the benchmark loop, when the iteration count is final: three iterations with 90 ms
// of adding in total give add_ms = 30.
void Report(benchmark::State& state, const Phases& sum, const char* name) {
  const double n = static_cast<double>(state.iterations());
  Phases avg{sum.add / n, sum.find / n, sum.step / n, sum.remove / n};
  state.counters["add_ms"] = avg.add;
  state.counters["find_ms"] = avg.find;
  state.counters["step_ms"] = avg.step;
  state.counters["delete_ms"] = avg.remove;
  g_phases[name] = avg;
}

void BM_CardFileEngine(benchmark::State& state) {
  const Workload& w = Cards();
  cardfile::InitPageCache();
  std::vector<cardfile::CardRecord> cards;
  // The records are built ahead, so the add phase times the storing and not the filling in of
  // fields.
  for (const auto& code : w.addOrder) cards.push_back(CardFor(code));
  std::string key;
  // 64 characters hold any code of the workload, so the assignments to key inside the phases do
  // not allocate and leave the allocation count to the engine.
  key.reserve(64);
  cardfile::CardRecord card{};
  Phases sum;
  long allocations = 0;
  for (auto _ : state) {
    ScratchDirectory dir;
    cardfile::CardDatabase db;
    db.cards = {};
    cardfile::MakeCardFile(db.cards, "KELMO.DAT", 512, "KELMO.KDX", 37);
    // Read after the files are made, and compared before they are closed, so the count covers just
    // the four phases.
    const long before = g_allocations;
    auto t = Clock::now();
    for (std::size_t i = 0; i < cards.size(); ++i) {
      key = w.addOrder[i];
      if (!cardfile::CardFileAdd(db.cards, cards[i], key)) state.SkipWithError("add failed");
    }
    sum.add += Ms(t);
    t = Clock::now();
    for (const auto& code : w.findOrder) {
      key = code;
      if (!cardfile::CardFileFind(db.cards, card, key, true)) state.SkipWithError("find failed");
    }
    sum.find += Ms(t);
    t = Clock::now();
    // The walk must begin at the start of the index whatever card the find phase ended on;
    // otherwise the count below would fall short of 30000.
    cardfile::CardFileReset(db.cards);
    int seen = 0;
    while (cardfile::CardFileNext(db.cards, card, key)) ++seen;
    if (seen != CardCount) state.SkipWithError("step count");
    sum.step += Ms(t);
    t = Clock::now();
    for (const auto& code : w.deleteOrder) {
      key = code;
      if (!cardfile::CardFileDelete(db.cards, key)) state.SkipWithError("delete failed");
    }
    sum.remove += Ms(t);
    allocations += g_allocations - before;
    cardfile::CloseCardFile(db.cards);
  }
  Report(state, sum, "engine");
  // The total over all iterations, not an average as the phase times are.
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_CardFileEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TAVRIN_HAVE_SQLITE
// Takes no callback and no error text, for statements whose rows, if they give any, are not
// needed.
void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs the same four phases on the same codes and records. The statements are prepared before the
// first clock reading, so parsing SQL is not part of any phase.
void BM_SQLite(benchmark::State& state) {
  const Workload& w = Cards();
  std::vector<cardfile::CardRecord> cards;
  for (const auto& code : w.addOrder) cards.push_back(CardFor(code));
  cardfile::CardRecord card{};
  Phases sum;
  for (auto _ : state) {
    ScratchDirectory dir;
    sqlite3* db = nullptr;
    sqlite3_open("kelmo.db", &db);
    // No syncing, as the card engine does none; one transaction per phase.
    Exec(db, "PRAGMA synchronous=OFF");
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "CREATE TABLE cards(code TEXT NOT NULL, card BLOB NOT NULL)");
    // A find goes through this index to the row number and from there to the record; the ordered
    // scan can follow the index instead of sorting.
    Exec(db, "CREATE UNIQUE INDEX cards_code ON cards(code)");
    sqlite3_stmt *insert = nullptr, *select = nullptr, *scan = nullptr, *erase = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO cards(code, card) VALUES(?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT card FROM cards WHERE code = ?", -1, &select, nullptr);
    sqlite3_prepare_v2(db, "SELECT code, card FROM cards ORDER BY code", -1, &scan, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM cards WHERE code = ?", -1, &erase, nullptr);

    auto t = Clock::now();
    // Without an open transaction every INSERT would commit on its own, and the phase would mostly
    // measure commits.
    Exec(db, "BEGIN");
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying, so the strings and records
      // must stay unchanged until the step is done. Both vectors outlive the loop.
      sqlite3_bind_text(insert, 1, w.addOrder[i].data(), static_cast<int>(w.addOrder[i].size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, &cards[i], sizeof(cardfile::CardRecord), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(insert);
    }
    Exec(db, "COMMIT");
    sum.add += Ms(t);
    t = Clock::now();
    for (const auto& code : w.findOrder) {
      sqlite3_bind_text(select, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
      if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("select failed");
      // The blob pointer is valid only until the statement is stepped, reset or finalized, so the
      // copy comes before the reset. The size fits because the insert stored exactly one
      // CardRecord.
      std::memcpy(&card, sqlite3_column_blob(select, 0), sizeof card);
      sqlite3_reset(select);
    }
    sum.find += Ms(t);
    t = Clock::now();
    int seen = 0;
    // The loop ends on an error just as it does after the last row; the count check afterwards
    // tells the two apart.
    while (sqlite3_step(scan) == SQLITE_ROW) {
      std::memcpy(&card, sqlite3_column_blob(scan, 1), sizeof card);
      ++seen;
    }
    sqlite3_reset(scan);
    if (seen != CardCount) state.SkipWithError("scan count");
    sum.step += Ms(t);
    t = Clock::now();
    Exec(db, "BEGIN");
    for (const auto& code : w.deleteOrder) {
      sqlite3_bind_text(erase, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
      if (sqlite3_step(erase) != SQLITE_DONE) state.SkipWithError("delete failed");
      sqlite3_reset(erase);
    }
    Exec(db, "COMMIT");
    sum.remove += Ms(t);
    // Statements go before the connection, because sqlite3_close refuses to close while one is
    // still open. The close in turn precedes the removal of the directory.
    for (sqlite3_stmt* s : {insert, select, scan, erase}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  Report(state, sum, "sqlite");
}
BENCHMARK(BM_SQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

// Written out in place of BENCHMARK_MAIN because the ratios can be printed only after all
// benchmarks have run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A build without SQLite, or a filter on the command line, leaves one entry out; looking it up
  // with [] would then create zeros and divide by them.
  if (g_phases.count("engine") && g_phases.count("sqlite")) {
    const Phases& e = g_phases["engine"];
    const Phases& s = g_phases["sqlite"];
    std::printf("\nCard engine / SQLite time ratio (below 1: the card engine is faster)\n");
    std::printf("  add    %7.1f ms / %7.1f ms = %.2f\n", e.add, s.add, e.add / s.add);
    std::printf("  find   %7.1f ms / %7.1f ms = %.2f\n", e.find, s.find, e.find / s.find);
    std::printf("  step   %7.1f ms / %7.1f ms = %.2f\n", e.step, s.step, e.step / s.step);
    std::printf("  delete %7.1f ms / %7.1f ms = %.2f\n", e.remove, s.remove, e.remove / s.remove);
    // The total compares the summed times, so long phases weigh more than in a mean of the four
    // ratios.
    const double te = e.add + e.find + e.step + e.remove, ts = s.add + s.find + s.step + s.remove;
    std::printf("  total  %7.1f ms / %7.1f ms = %.2f\n", te, ts, te / ts);
  }
  return 0;
}
