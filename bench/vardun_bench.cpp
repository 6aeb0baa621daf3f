// Vardun repairing a card database of 30000 cards, in-process: the copy of every slot into
// a fresh data file and the rebuild of both indexes.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "cardfile/card_record.h"
#include "cardfile/little_endian.h"
#include "cardfile/page_cache.h"
#include "restore/console_writer.h"
#include "restore/restore_procedure.h"

namespace {

constexpr int Cards = 30000;

// A stale data file: the cards, every tenth slot freed, an old header.
std::string WriteDamagedDatabase(const std::string& dir) {
  // The header takes the first 512 bytes, so the slot for i begins at byte 512 * (i + 1).
  std::string bytes(512, '\0');
  cardfile::PutInt32(reinterpret_cast<std::uint8_t*>(bytes.data()), -1);
  cardfile::PutUint16(reinterpret_cast<std::uint8_t*>(bytes.data()) + 12, 512);
  // 33000 slots, of which i = 10, 21, 32 and so on are freed: 3000 free slots and exactly 30000
  // cards.
  for (int i = 0; i < Cards + Cards / 10; ++i) {
    std::string slot(512, '\0');
    if (i % 11 == 10) {
      cardfile::PutInt32(reinterpret_cast<std::uint8_t*>(slot.data()), -1);
    } else {
      cardfile::CardRecord card{};
      // Keys in scattered order, as users type them.
      const unsigned scrambled = (static_cast<unsigned>(i) * 7919u) % 1000003u;
      card.Mark.assign(i % 5 == 0 ? "*" : " ");
      // Not padded, unlike the codes of the other benchmarks, so their lengths vary: i = 127 gives
      // "KUNDE 5710".
      card.AccessCode.assign("KUNDE " + std::to_string(scrambled));
      card.Name.assign("Mustermann");
      card.Town.assign("12345 Musterstadt");
      // The record fills the front of a zeroed slot, so CardRecord must not grow beyond 512 bytes.
      std::memcpy(slot.data(), &card, sizeof card);
    }
    bytes += slot;
  }
  const std::string path = dir + "/KELMO.DAT";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void BM_VardunRepair30000Cards(benchmark::State& state) {
  char pattern[] = "/tmp/vardun_bench_XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("mkdtemp");
    return;
  }
  const std::string dir = pattern;
  const std::string data = WriteDamagedDatabase(dir);
  const std::string damaged = dir + "/DAMAGED.DAT";
  // The repair works on KELMO.DAT itself, so a copy of the damaged state is set aside; without it
  // the second iteration would start from a repaired file.
  std::filesystem::copy_file(data, damaged);
  cardfile::InitPageCache();
  restore::ConsoleWriter console([](std::string_view) {}, false);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(damaged, data, std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    // The lambda answers the request for a database with the path without extension, and the
    // silent console keeps terminal output out of the timing.
    const int code =
        restore::RunRestore(console, [&] { return std::optional<std::string>(dir + "/KELMO"); });
    benchmark::DoNotOptimize(code);
  }
  // The number of cards copied by the last repair, not a sum over the iterations.
  state.counters["cards"] = restore::Restore().copied;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_VardunRepair30000Cards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
