// Card databases written by the test's own writer (independent_writer.h, which knows only
// the file layout) are read, walked and changed by the engine; what the engine leaves
// behind is read back by the independent readers.

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "cardfile/btree_index.h"
#include "cardfile/card_database.h"
#include "cardfile/storage_status.h"
#include "independent_writer.h"
#include "index_file_reader.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

// Orders the sets and maps below by index key order, so walking a model gives the sequence the
// engine has to step through.
struct KeyOrder {
  bool operator()(const std::string& a, const std::string& b) const { return KeyLess(a, b); }
};

class IndependentWriterTest : public StorageTest {
 protected:
  // The fixed seed makes each run repeat the same data and operations. An extra draw anywhere
  // shifts all later ones.
  std::mt19937 rng{7351};

  // Gives 0 to n - 1, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // Unique keys in key order: umlauts and other codes above 127, both cases, blanks,
  // prefixes of one another.
  std::vector<std::string> Keys(std::size_t count, int maxLength) {
    const std::string alphabet = "AaBbMmZz 09\x81\x84\x8E\x94\x99\xE1\xA0-";
    std::set<std::string, KeyOrder> keys;
    while (keys.size() < count) {
      std::string key;
      // About one key in six is derived from one of the first 50 keys, either cut to half its
      // length or extended by a character, to get keys that are prefixes of others.
      if (!keys.empty() && Pick(6) == 0) {
        auto it = keys.begin();
        std::advance(it, Pick(static_cast<int>(std::min<std::size_t>(keys.size(), 50))));
        // Pick(8) covers only the first eight characters of the alphabet, the plain letters.
        key = Pick(2) ? it->substr(0, it->size() / 2) : *it + alphabet[static_cast<std::size_t>(Pick(8))];
      } else {
        const int length = 1 + Pick(maxLength);
        for (int c = 0; c < length; ++c) key += alphabet[static_cast<std::size_t>(Pick(static_cast<int>(alphabet.size())))];
      }
      // Halving a key of one character gives an empty one, and extending can exceed the limit;
      // both are dropped and the loop draws again. The set swallows duplicates, so the loop ends
      // only if enough different keys exist.
      if (!key.empty() && static_cast<int>(key.size()) <= maxLength) keys.insert(key);
    }
    return {keys.begin(), keys.end()};
  }
};

// What the model knows of a card; its name is not stored since NameFor derives it from the code.
struct Card {
  std::int32_t slot = 0;
  bool marked = false;
};
using Model = std::map<std::string, Card, KeyOrder>;

// At most 6 + 2 + 1 + 20 = 29 characters for codes of up to 37, so the name fits its field uncut.
// MEIER gives "Karte 5/MEIER".
std::string NameFor(const std::string& code) { return "Karte " + std::to_string(code.size()) + "/" + code.substr(0, 20); }

// Every card of the model is found exactly, with its own slot and content; stepping runs
// through the model in both directions and fails once past each end.
void ExpectEngineSees(CardDatabase& db, const Model& model) {
  // A failed ASSERT leaves only this helper, which is why the tests ask HasFatalFailure() after
  // calling it.
  CardRecord card{};
  std::string key;
  for (const auto& [code, want] : model) {
    key = code;
    ASSERT_TRUE(CardFileFind(db.cards, card, key, true)) << code;
    EXPECT_EQ(LastDataRef(), want.slot) << code;
    EXPECT_EQ(card.AccessCode.view(), code);
    EXPECT_EQ(card.Name.view(), NameFor(code));
    EXPECT_EQ(card.Mark.view(), want.marked ? "*" : " ");
  }
  // The lookups above left the position on the last key; without the reset the walk would not
  // start at the smallest.
  CardFileReset(db.cards);
  for (const auto& [code, want] : model) {
    ASSERT_TRUE(CardFileNext(db.cards, card, key)) << "next towards " << code;
    ASSERT_EQ(key, code);
    ASSERT_EQ(LastDataRef(), want.slot);
  }
  EXPECT_FALSE(CardFileNext(db.cards, card, key));
  // The failed step has moved the position past the end, so the first step back must give the last
  // key again.
  for (auto it = model.rbegin(); it != model.rend(); ++it) {
    ASSERT_TRUE(CardFilePrev(db.cards, card, key)) << "prev towards " << it->first;
    ASSERT_EQ(key, it->first);
  }
  EXPECT_FALSE(CardFilePrev(db.cards, card, key));

  std::vector<std::string> marked;
  for (const auto& [code, want] : model)
    if (want.marked) marked.push_back(code);
  // The marks index has its own position, separate from that of the cards.
  ClearKeyPosition(db.marks);
  for (const std::string& code : marked) {
    ASSERT_TRUE(NextMarkedCard(db)) << code;
    ASSERT_EQ(db.marksKey, code);
    ASSERT_EQ(db.card.AccessCode.view(), code);
  }
  EXPECT_FALSE(NextMarkedCard(db));
}

// The closed files, read without the engine, hold exactly the model.
void ExpectFilesHold(const std::string& dir, const Model& model) {
  // The database must be closed before this runs, since changed pages may still be in the cache.
  std::vector<RawEntry> cards, marks;
  for (const auto& [code, want] : model) {
    cards.push_back({code, want.slot});
    if (want.marked) marks.push_back({code, want.slot});
  }
  const RawIndex kdx = ReadIndexFile(dir + "/KELMO.KDX", 37, false);
  ASSERT_TRUE(kdx.problems.empty()) << kdx.problems.front();
  EXPECT_EQ(kdx.entries, cards);
  const RawIndex tag = ReadIndexFile(dir + "/KELMO.TAG", 37, false);
  ASSERT_TRUE(tag.problems.empty()) << tag.problems.front();
  EXPECT_EQ(tag.entries, marks);

  const RawRecordFile dat = ReadRecordFileRaw(dir + "/KELMO.DAT", 512);
  ASSERT_TRUE(dat.problems.empty()) << dat.problems.front();
  EXPECT_EQ(dat.rootPage, 0);
  // The header slot is not a card. With 1500 cards and seven free slots the file has 1508 slots,
  // and 1508 - 1 - 7 gives the cards.
  EXPECT_EQ(dat.slots - 1 - dat.freeCount, static_cast<std::int32_t>(model.size()));
  const std::set<std::int32_t> free(dat.freeChain.begin(), dat.freeChain.end());
  for (const auto& [code, want] : model) {
    EXPECT_FALSE(free.count(want.slot)) << code << " lies on the free chain";
    const std::string slot = dat.slot(want.slot);
    EXPECT_EQ(CardCode(slot), code);
    EXPECT_EQ(CardMark(slot), want.marked ? "*" : " ");
    EXPECT_EQ(CardName(slot), NameFor(code));
  }
}

// Writes all three files without the engine, lets the engine read and change them, and compares
// each stage with a model kept alongside. The model is updated together with each engine call, so
// any drift shows at the next comparison.
TEST_F(IndependentWriterTest, AWrittenDatabaseIsFoundWalkedAndChangedByTheEngine) {
  // 1500 cards in shuffled slots with seven freed slots among them; a quarter marked.
  const std::vector<std::string> codes = Keys(1500, 37);
  // Holds the numbers 1 to 1507. After the shuffle the first 1500 go to the cards and the last
  // seven to the free chain.
  std::vector<std::int32_t> slots(codes.size() + 7);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<std::int32_t>(i) + 1;
  std::shuffle(slots.begin(), slots.end(), rng);

  Model model;
  RecordFileImage data(512);
  std::vector<WrittenEntry> cardEntries, markEntries;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const Card card{slots[i], Pick(4) == 0};
    model[codes[i]] = card;
    data.put(card.slot, CardBytes(codes[i], card.marked, NameFor(codes[i]), rng));
    cardEntries.push_back({codes[i], card.slot});
    if (card.marked) markEntries.push_back({codes[i], card.slot});
  }
  data.freeChain.assign(slots.begin() + static_cast<std::ptrdiff_t>(codes.size()), slots.end());
  // Kept as the order in which the engine has to hand out the freed slots.
  const std::vector<std::int32_t> dataFree = data.freeChain;
  WriteBytes(Path("KELMO.DAT"), data.bytes(rng));

  // This shape takes 337 to 3124 entries, so 1500 fit.
  IndexWriter kdx({.keyLength = 37, .levels = 3, .rootMin = 1, .rootMax = 4, .freePages = 5}, rng);
  ASSERT_TRUE(kdx.write(Path("KELMO.KDX"), cardEntries));
  // Two levels take 25 to 624 entries; a quarter of 1500 cards gives about 375 marks.
  IndexWriter tag({.keyLength = 37, .levels = 2, .rootMin = 1, .rootMax = 24, .freePages = 2}, rng);
  ASSERT_TRUE(tag.write(Path("KELMO.TAG"), markEntries));
  // The writer's own files pass the independent reader.
  ASSERT_TRUE(ReadIndexFile(Path("KELMO.KDX"), 37, false).problems.empty());
  ASSERT_EQ(ReadIndexFile(Path("KELMO.KDX"), 37, false).levels, 3);

  CardDatabase db;
  ASSERT_TRUE(OpenCardDatabase(db));
  EXPECT_EQ(db.MarkCount, static_cast<std::int32_t>(markEntries.size()));
  ExpectEngineSees(db, model);
  if (HasFatalFailure()) return;

  // Freed slots are reused last freed first, as the header and the links name them.
  std::vector<std::string> fresh;
  // Candidates that already exist as cards are dropped, because the additions below must succeed.
  // The test draws eight of them first and then about 810 in the mixed rounds.
  for (const std::string& k : Keys(2500, 30))
    if (!model.count(k)) fresh.push_back(k);
  std::shuffle(fresh.begin(), fresh.end(), rng);
  std::size_t nextFresh = 0;
  auto add = [&](bool marked) {
    const std::string code = fresh[nextFresh++];
    CardRecord card{};
    const std::string bytes = CardBytes(code, marked, NameFor(code), rng);
    // Overlays the 512 raw bytes on the record, so the engine also gets rubbish behind the texts.
    // This relies on CardRecord having the layout that CardBytes writes.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&card));
    std::string key = code;
    ASSERT_TRUE(CardFileAdd(db.cards, card, key)) << code;
    // Read straight after the add, while it still names the new card's slot.
    model[code] = {LastDataRef(), marked};
    if (marked) {
      key = code;
      ASSERT_TRUE(AddKey(db.marks, LastDataRef(), key));
    }
  };
  for (std::int32_t expected : dataFree) {
    add(false);
    ASSERT_EQ(model[fresh[nextFresh - 1]].slot, expected);
  }
  add(true);
  // With the chain used up, the next card goes to slot 1508, the first one behind the old end.
  ASSERT_EQ(model[fresh[nextFresh - 1]].slot, static_cast<std::int32_t>(slots.size()) + 1) << "then the file grows";

  // A long mix of deletions and additions: splits, borrows and merges on every level.
  for (int round = 0; round < 1800; ++round) {
    // Deletions get 55 of 100 draws, so the database shrinks by about 180 cards over the 1800
    // rounds.
    if (Pick(100) < 55 && !model.empty()) {
      auto it = model.begin();
      std::advance(it, Pick(static_cast<int>(model.size())));
      // Copied because the engine may change the key it is given, while the code is needed again
      // for the marks index.
      const std::string code = it->first;
      const bool marked = it->second.marked;
      std::string key = code;
      ASSERT_TRUE(CardFileDelete(db.cards, key)) << code;
      ASSERT_EQ(LastDataRef(), it->second.slot);
      if (marked) {
        std::int32_t ref = 0;
        key = code;
        // Deleting a card leaves its mark alone, so a marked card needs this second deletion. Both
        // must report the same slot.
        ASSERT_TRUE(DeleteKey(db.marks, ref, key)) << code;
        ASSERT_EQ(ref, it->second.slot);
      }
      model.erase(it);
    } else {
      add(Pick(3) == 0);
      if (HasFatalFailure()) return;
    }
    // True in rounds 599, 1199 and 1799, so the last check sees the final state before closing.
    if (round % 600 == 599) {
      ExpectEngineSees(db, model);
      if (HasFatalFailure()) return;
    }
  }
  CloseCardDatabase(db);
  ExpectFilesHold(dir(), model);
  if (HasFatalFailure()) return;

  // And the engine reads its own result back.
  CardDatabase again;
  // A fresh object reads everything from disk, which shows that closing wrote the complete state.
  ASSERT_TRUE(OpenCardDatabase(again));
  ExpectEngineSees(again, model);
  CloseCardDatabase(again);
}

// One tree shape with the number of changes to make to it.
struct TreeCase {
  const char* what;
  IndexShape shape;
  std::int64_t entries;   // 0: as few as the shape takes
  int deletions, additions;
  int levelsAfter;        // 0: not checked
};

class WrittenTreeTest : public IndependentWriterTest, public ::testing::WithParamInterface<TreeCase> {};

// Eight digits with leading zeros make byte order equal numeric order. A key length below 8 would
// cut off the last digits and let neighbouring numbers coincide.
std::string NumberKey(std::int64_t i, int keyLength) {
  char text[24];
  std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(i));
  return std::string(text).substr(0, static_cast<std::size_t>(std::min(8, keyLength)));
}

TEST_P(WrittenTreeTest, IsSteppedAndChangedByTheEngine) {
  const TreeCase& c = GetParam();
  IndexWriter writer(c.shape, rng);
  // With minimal fills a single deletion merges its way up and the tree loses a level.
  const std::int64_t count = c.entries != 0 ? c.entries : writer.minEntries();
  std::vector<WrittenEntry> entries;
  std::map<std::string, std::int32_t, KeyOrder> model;
  // Keys are multiples of 4 and references count from 1. The gaps leave room for keys known to be
  // absent: 4i + 1 for the failed lookups and 4i + 2 for the additions.
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string key = NumberKey(i * 4, c.shape.keyLength);
    entries.push_back({key, static_cast<std::int32_t>(i) + 1});
    model[key] = static_cast<std::int32_t>(i) + 1;
  }
  ASSERT_TRUE(writer.write(Path("TREE.IDX"), entries));
  ASSERT_EQ(ReadIndexFile(Path("TREE.IDX"), c.shape.keyLength, false).levels, c.shape.levels);

  IndexFile index;
  OpenIndexFile(index, "TREE.IDX", c.shape.keyLength, false);
  ASSERT_TRUE(StorageOK());
  std::int32_t ref = 0;
  std::string key;
  // Every 37th key is tried, which keeps the large trees quick and still reaches keys all over
  // them.
  for (std::int64_t i = 0; i < count; i += 37) {
    key = NumberKey(i * 4, c.shape.keyLength);
    ASSERT_TRUE(FindKey(index, ref, key)) << key;
    ASSERT_EQ(ref, i + 1);
    key = NumberKey(i * 4 + 1, c.shape.keyLength);
    ASSERT_FALSE(FindKey(index, ref, key));
    // The position is the greatest smaller key: the next step gives the first greater one.
    ASSERT_EQ(NextKey(index, ref, key), i + 1 < count);
    if (i + 1 < count) {
      ASSERT_EQ(ref, i + 2);
    }
  }
  ClearKeyPosition(index);
  std::int64_t seen = 0;
  while (NextKey(index, ref, key)) {
    ASSERT_EQ(ref, seen + 1);
    ++seen;
  }
  ASSERT_EQ(seen, count);
  // Starts from the position past the end that the last NextKey left, so the references run from
  // count down to 1.
  while (PrevKey(index, ref, key)) {
    ASSERT_EQ(ref, seen);
    --seen;
  }
  ASSERT_EQ(seen, 0);

  // In a tree of minimal pages one deletion leaves 11 entries in a leaf. It merges with a
  // neighbour of 12 and the separating entry to a full page of 24, the parent drops to 11 in turn,
  // and so on up to the root, whose single entry is used up.
  for (int d = 0; d < c.deletions; ++d) {
    auto it = model.begin();
    std::advance(it, Pick(static_cast<int>(model.size())));
    key = it->first;
    ASSERT_TRUE(DeleteKey(index, ref, key));
    ASSERT_EQ(ref, it->second);
    model.erase(it);
  }
  for (int a = 0; a < c.additions; ++a) {
    // Never one of the original keys, but the same number can be drawn twice. The second add must
    // then be refused and leave the first reference in place.
    key = NumberKey(static_cast<std::int64_t>(Pick(static_cast<int>(count))) * 4 + 2, c.shape.keyLength);
    const bool isNew = !model.count(key);
    // References from 900000 upwards cannot be confused with the original ones, which end at 57121
    // in the largest tree.
    ASSERT_EQ(AddKey(index, 900000 + a, key), isNew);
    if (isNew) model[key] = 900000 + a;
  }
  CloseIndexFile(index);

  const RawIndex raw = ReadIndexFile(Path("TREE.IDX"), c.shape.keyLength, false);
  ASSERT_TRUE(raw.problems.empty()) << raw.problems.front();
  std::vector<RawEntry> want;
  for (const auto& [k, r] : model) want.push_back({k, r});
  EXPECT_EQ(raw.entries, want);
  // The single deletion in the first case must leave four levels; the mixed cases set 0, as their
  // final height is not fixed in advance.
  if (c.levelsAfter > 0) {
    EXPECT_EQ(raw.levels, c.levelsAfter);
  }
}

// Each case's `what` becomes part of the test name, so it has to be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WrittenTreeTest,
    ::testing::Values(
        // 57121 keys in five levels of half-full pages: one deletion empties the root.
        TreeCase{"five_levels", {.keyLength = 37, .levels = 5, .minFill = 12, .maxFill = 12, .rootMin = 1,
                                 .rootMax = 1, .freePages = 4},
                 0, 1, 0, 4},
        TreeCase{"five_levels_changed", {.keyLength = 37, .levels = 5, .minFill = 12, .maxFill = 12,
                                         .rootMin = 1, .rootMax = 1, .freePages = 0},
                 0, 300, 2000, 0},
        // A shorter key length: pages of (8 + 9) * 24 + 5 bytes, spread out in the cache.
        TreeCase{"short_keys", {.keyLength = 8, .levels = 3, .minFill = 12, .maxFill = 24, .rootMin = 2,
                                .rootMax = 2, .freePages = 3},
                 1500, 200, 400, 0}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cardfile_test
