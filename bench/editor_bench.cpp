// The editor's work on a full text: 9999 lines of 140 characters loaded, searched,
// replaced (option N over every line), formatted block by block and saved.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "editor/editor_state.h"
#include "editor/formatting.h"
#include "editor/line_store.h"
#include "editor/search_replace.h"
#include "editor/text_file.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace {

constexpr int Lines = 9999;

// A line of 140 characters: words two blanks apart (so that formatting, which tidies them
// to one, never needs more lines than the full text has), "Tavrin" every tenth word.
std::string BenchLine(int n) {
  std::string line;
  int word = n;
  while (line.size() < 140) {
    line += (word % 10 == 0) ? "Tavrin" : std::string(static_cast<std::size_t>(3 + word % 6), static_cast<char>('a' + word % 26));
    line += "  ";
    ++word;
  }
  // The loop overshoots, so the cut may fall inside the last word, a "Tavrin" included.
  line.resize(140);
  return line;
}

// Enters a temporary directory and leaves it again. The path is emptied when entering fails, and
// the destructor deletes only after it has got back to the previous directory.
struct BenchDirectory {
  BenchDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) previous = buffer;
    char dir[] = "/tmp/tavrin-bench-XXXXXX";
    if (mkdtemp(dir)) path = dir;
    if (chdir(path.c_str()) != 0) path.clear();
  }
  ~BenchDirectory() {
    if (!previous.empty() && chdir(previous.c_str()) == 0 && !path.empty()) std::filesystem::remove_all(path);
  }
  std::string previous, path;
};

// Counted by the hook that FreshText installs; the formatting benchmark reports it and sets it
// back to zero.
int MessagesShown = 0;

void FreshText() {
  editor::ResetLineStore();
  editor::ResetEditorState();
  // The full text alone is 9999 * 140 = 1399860 characters, so the budget is raised before the
  // line table and the lines are allocated.
  platform::Heap().setBudget(platform::HeapBudget::DefaultBudget * 4);
  editor::Store().showMessage = [](std::string_view) { ++MessagesShown; };
  editor::Store().showFreeMemory = [] {};
  editor::AllocateLineTable();
  editor::ClearText();
}

void FillText() {
  FreshText();
  for (int i = 1; i <= Lines; ++i) editor::PutLine(i, BenchLine(i));
}

void BM_LoadText(benchmark::State& state) {
  BenchDirectory dir;
  FillText();
  const std::string bytes = editor::EncodeText(1, Lines, true, false);
  platform::WriteWholeFile("GROSS.TXT", bytes);
  // The loop decodes the bytes already in memory, so it times splitting and storing lines,
  // together with clearing the old text, but no disk reading.
  for (auto _ : state) {
    editor::ClearText();
    editor::TextReader reader(bytes);
    int n = 0;
    while (!reader.AtEnd() && n < Lines) editor::PutLine(++n, reader.ReadLine());
    benchmark::DoNotOptimize(editor::Store().LineCount);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

void BM_SaveText(benchmark::State& state) {
  BenchDirectory dir;
  FillText();
  for (auto _ : state) {
    // The encoding sits inside the loop on purpose of measure: a save is timed as encoding plus
    // writing.
    const bool written = platform::WriteWholeFile("GROSS.TXT", editor::EncodeText(1, Lines, true, false));
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

void BM_SearchToTheEnd(benchmark::State& state) {
  FillText();
  editor::ResetSearchState();
  // The text holds only runs of a single letter and "Tavrin", so this word is not found and the
  // search has to pass through all lines.
  editor::Search().SearchWord = "nirgends";
  editor::Search().SearchOptions = "U";
  for (auto _ : state) {
    // Each search starts from the cursor, so it is put back to the top before every pass.
    editor::Editor().CursorLine = 1;
    editor::SearchText(false);
    benchmark::DoNotOptimize(editor::Editor().CursorLine);
  }
}
BENCHMARK(BM_SearchToTheEnd)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Replacing uses up the occurrences, so a second pass over the same text would find nothing to
    // do; the text is rebuilt with the clock stopped.
    FillText();
    state.ResumeTiming();
    const int replaced = editor::ReplaceOccurrences(1, "tavrin", "Kelmo", true, true, nullptr);
    benchmark::DoNotOptimize(replaced);
  }
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

// Every run of 60 lines marked and formatted, from the first line of the text to the last.
void BM_FormatBlockByBlock(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FillText();
    editor::Editor().LeftTextMargin = 1;
    editor::Editor().RightTextMargin = 140;
    state.ResumeTiming();
    int first = 1;
    while (first <= editor::Store().LineCount) {
      editor::LineStore& s = editor::Store();
      s.BlockFirstLine = static_cast<std::int16_t>(first);
      // The last block is cut at the end of the text: with 9999 lines, 166 full blocks cover 9960
      // and 39 lines remain.
      s.BlockLastLine = static_cast<std::int16_t>(std::min<int>(first + 59, s.LineCount));
      s.BlockFirstColumn = 1;
      s.BlockLastColumn = 140;
      editor::FormatBlock(true);
      // Read back from the store because formatting can leave the block with fewer lines; going on
      // at first + 60 would then skip unformatted text. The loop condition rereads LineCount for
      // the same reason.
      first = editor::Store().BlockLastLine + 1;
    }
    benchmark::DoNotOptimize(editor::Store().LineCount);
  }
  // A refused block would be a message: none may appear.
  state.counters["messages"] = MessagesShown;
  // The library may call this function several times while it settles the iteration count, so the
  // next call must start from zero.
  MessagesShown = 0;
  state.counters["lines"] = editor::Store().LineCount;
}
BENCHMARK(BM_FormatBlockByBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
