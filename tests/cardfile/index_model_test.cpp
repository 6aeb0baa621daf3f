// The index against std::set under a long random mix of operations, two indexes sharing the
// page cache, closed and reopened now and then; the files are checked by the independent
// reader after every close.

#include <climits>
#include <optional>
#include <random>
#include <set>

#include "cardfile/btree_index.h"
#include "cardfile/storage_status.h"
#include "index_file_reader.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;
using Entry = std::pair<std::string, std::int32_t>;

// Pairs a real index with the sorted set it must agree with. The set holds keys already cut to
// keyLength. The position mirrors the index's own: it names the entry last landed on, and an empty
// one means that the next step forward gives the first entry and the next step back the last.
struct ModelIndex {
  ModelIndex(std::string n, int length, bool dup, std::vector<std::string> keys)
      : name(std::move(n)), keyLength(length), duplicates(dup), pool(std::move(keys)) {}

  std::string name;
  int keyLength;
  bool duplicates;
  IndexFile index;
  std::set<Entry> entries;
  std::optional<Entry> position;
  std::vector<std::string> pool;
  int checks = 0, maxLevels = 0;

  std::string Cut(const std::string& key) const { return key.substr(0, static_cast<std::size_t>(keyLength)); }

  // Refs in the tests start at 1, so INT32_MIN sorts before each of them and the search lands on
  // the key's first entry.
  std::set<Entry>::iterator FirstOfKey(const std::string& key) { return entries.lower_bound({key, INT32_MIN}); }
  bool HasKey(const std::string& key) {
    auto it = FirstOfKey(key);
    return it != entries.end() && it->first == key;
  }
};

class IndexModelTest : public StorageTest {
 protected:
  // The fixed seed makes a failing sequence repeat on the next run.
  std::mt19937 rng{20240611};

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // Builds keys from a small alphabet with bytes above 0x7F, so that comparing them as signed
  // characters would show up as a wrong order. About one key in eight is derived from an earlier
  // one, to get neighbours that differ only in length. Extended keys can exceed maxLength, and the
  // pool may contain repeats.
  std::vector<std::string> MakePool(int size, int maxLength) {
    std::vector<std::string> pool;
    const std::string alphabet = "ABMZamz0\x81\x84\xE1 ";
    for (int i = 0; i < size; ++i) {
      std::string key;
      if (!pool.empty() && Pick(8) == 0) {
        // Prefixes and extensions of existing keys.
        key = pool[static_cast<std::size_t>(Pick(static_cast<int>(pool.size())))];
        // Halving turns 5 characters into 2 and 1 into none, so an empty key can occur. The 12 is
        // the size of the alphabet.
        key = Pick(2) ? key.substr(0, key.size() / 2) : key + alphabet[static_cast<std::size_t>(Pick(12))];
      } else {
        const int length = 1 + Pick(maxLength);
        for (int c = 0; c < length; ++c) key += alphabet[static_cast<std::size_t>(Pick(static_cast<int>(alphabet.size())))];
      }
      pool.push_back(key);
    }
    return pool;
  }

  // Key and ref are compared only when an entry is expected. A failed ASSERT leaves just this
  // helper, so the test itself has to ask HasFatalFailure.
  void Expect(ModelIndex& m, bool ok, std::int32_t ref, const std::string& key, const std::optional<Entry>& want,
              const char* op) {
    ASSERT_EQ(ok, want.has_value()) << op << " on " << m.name;
    if (!want) return;
    ASSERT_EQ(key, want->first) << op << " on " << m.name;
    ASSERT_EQ(ref, want->second) << op << " on " << m.name;
  }

  // Gives the entry strictly after the position. Running off the end returns an empty position,
  // from which the following call starts again at the first entry; Before does the same in the
  // other direction.
  std::optional<Entry> After(ModelIndex& m, const std::optional<Entry>& from) {
    auto it = from ? m.entries.upper_bound(*from) : m.entries.begin();
    if (it == m.entries.end()) return std::nullopt;
    return *it;
  }
  std::optional<Entry> Before(ModelIndex& m, const std::optional<Entry>& from) {
    auto it = from ? m.entries.lower_bound(*from) : m.entries.end();
    if (it == m.entries.begin()) return std::nullopt;
    return *std::prev(it);
  }

  // Closes the index first, because the reader sees only what is on disk, and compares the entries
  // in order as well as in content. The index is opened again at the end, so a caller that is
  // finished must still close it.
  void CheckFile(ModelIndex& m) {
    CloseIndexFile(m.index);
    const RawIndex raw = ReadIndexFile(Path(m.name), m.keyLength, m.duplicates);
    // The message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(raw.problems.empty()) << m.name << ": " << raw.problems.front();
    const std::vector<Entry> want(m.entries.begin(), m.entries.end());
    std::vector<Entry> got;
    for (const RawEntry& e : raw.entries) got.emplace_back(e.key, e.ref);
    ASSERT_EQ(got, want) << m.name;
    m.maxLevels = std::max(m.maxLevels, raw.levels);
    ++m.checks;
    OpenIndexFile(m.index, m.name, m.keyLength, m.duplicates);
    ASSERT_TRUE(StorageOK());
    // A freshly opened index has no position, so the model must drop its own.
    m.position.reset();
  }

  // Does one random operation on both sides and compares the results. Rolls below addWeight add
  // and the rest up to 59 delete: a weight of 45 gives 45 adds to 15 deletes in a hundred, a
  // weight of 20 gives 20 to 40. The bands above that find, search, step, clear the position and
  // check the file.
  void Step(ModelIndex& m, int addWeight) {
    std::string key = m.pool[static_cast<std::size_t>(Pick(static_cast<int>(m.pool.size())))];
    const std::string cut = m.Cut(key);
    // With duplicates only four refs are drawn, so the same key and ref pair comes up often enough
    // to test its refusal.
    std::int32_t ref = m.duplicates ? 1 + Pick(4) : 1 + Pick(1000000);
    const int roll = Pick(100);
    if (roll < addWeight) {
      const bool present = m.duplicates ? m.entries.count({cut, ref}) > 0 : m.HasKey(cut);
      const bool ok = AddKey(m.index, ref, key);
      // AddKey shortens the caller's key in place, and this must hold even when the add is
      // refused.
      ASSERT_EQ(key, cut);
      ASSERT_EQ(ok, !present) << "add " << cut;
      if (ok) m.entries.insert({cut, ref});
      // The position is expected to be gone after an add or a delete, whether it succeeded or not.
      m.position.reset();
    } else if (roll < 60) {
      // Three deletes in four aim at an existing entry, either among the first 64 or the very
      // last, which wears the tree down from both ends. The others take the pool key and may miss.
      if (!m.entries.empty() && Pick(4) != 0) {
        auto it = m.entries.begin();
        std::advance(it, Pick(static_cast<int>(std::min<std::size_t>(m.entries.size(), 64))));
        if (Pick(2)) it = std::prev(m.entries.end());
        key = it->first;
        ref = it->second;
      }
      const std::string wanted = m.Cut(key);
      std::optional<Entry> target;
      if (m.duplicates) {
        if (m.entries.count({wanted, ref})) target = Entry{wanted, ref};
      } else if (m.HasKey(wanted)) {
        target = *m.FirstOfKey(wanted);
      }
      // With duplicates the ref selects the entry to delete. Otherwise 0 goes in and the deleted
      // entry's ref must come out.
      std::int32_t inout = m.duplicates ? ref : 0;
      const bool ok = DeleteKey(m.index, inout, key);
      ASSERT_EQ(ok, target.has_value()) << "delete " << wanted;
      if (ok) {
        ASSERT_EQ(inout, target->second);
        m.entries.erase(*target);
      }
      m.position.reset();
    } else if (roll < 70) {
      std::int32_t got = 0;
      const bool ok = FindKey(m.index, got, key);
      auto it = m.FirstOfKey(cut);
      if (!m.duplicates) {
        const bool found = it != m.entries.end() && it->first == cut;
        ASSERT_EQ(ok, found) << "find " << cut;
        if (found) {
          ASSERT_EQ(got, it->second);
          m.position = *it;
        } else {
          // A miss leaves the position on the entry before the gap. With keys A and M, finding B
          // stands on A, so the next step gives M.
          m.position = Before(m, Entry{cut, INT32_MIN});
        }
      } else {
        // Lands before the key's entries and steps onto the first entry not less than it.
        const std::optional<Entry> next = it == m.entries.end() ? std::nullopt : std::optional<Entry>(*it);
        // Even when the result is false, key and ref must have been overwritten with the entry
        // landed on.
        ASSERT_EQ(ok, next && next->first == cut) << "find dup " << cut;
        if (next) {
          ASSERT_EQ(key, next->first);
          ASSERT_EQ(got, next->second);
        }
        m.position = next;
      }
    } else if (roll < 78) {
      std::int32_t got = 0;
      const bool ok = SearchKey(m.index, got, key);
      auto it = m.FirstOfKey(cut);
      m.position = it == m.entries.end() ? std::nullopt : std::optional<Entry>(*it);
      Expect(m, ok, got, key, m.position, "search");
    } else if (roll < 97) {
      for (int n = 1 + Pick(30); n > 0; --n) {
        std::int32_t got = 0;
        std::string out;
        if (Pick(2)) {
          const bool ok = NextKey(m.index, got, out);
          m.position = After(m, m.position);
          Expect(m, ok, got, out, m.position, "next");
        } else {
          const bool ok = PrevKey(m.index, got, out);
          m.position = Before(m, m.position);
          Expect(m, ok, got, out, m.position, "prev");
        }
      }
    } else if (roll < 99) {
      ClearKeyPosition(m.index);
      m.position.reset();
    } else {
      CheckFile(m);
    }
  }
};

TEST_F(IndexModelTest, TwoIndexesAgreeWithTheModelThroughEveryOperation) {
  ModelIndex cards("CARDS.KDX", 37, false, MakePool(2500, 37));
  // Pool keys of up to 9 characters meet a key length of 6, so different pool keys can collapse
  // into the same stored key.
  ModelIndex shortKeys("SHORT.IDX", 6, false, MakePool(2500, 9));
  ModelIndex dups("DUPS.IDX", 12, true, MakePool(300, 12));
  for (ModelIndex* m : {&cards, &shortKeys, &dups}) {
    MakeIndexFile(m->index, m->name, m->keyLength, m->duplicates);
    ASSERT_TRUE(StorageOK());
  }
  // Growing, then shrinking, then growing again.
  for (int phase = 0; phase < 3; ++phase) {
    const int addWeight = phase == 1 ? 20 : 45;
    for (int i = 0; i < 6000; ++i) {
      for (ModelIndex* m : {&cards, &shortKeys, &dups}) {
        Step(*m, addWeight);
        if (HasFatalFailure()) return;
      }
    }
  }
  for (ModelIndex* m : {&cards, &shortKeys, &dups}) {
    CheckFile(*m);
    if (HasFatalFailure()) return;
    CloseIndexFile(m->index);
    // Each index takes 18000 steps, and one roll in a hundred checks the file, so about 180 checks
    // are expected.
    EXPECT_GT(m->checks, 10);
    EXPECT_GE(m->maxLevels, 3) << m->name;
  }
}

// Three levels hold at most 25 * 25 * 25 - 1 = 15624 entries, and five levels with half-full pages
// need at least 57121, so 20000 entries must give exactly four.
TEST_F(IndexModelTest, AFourLevelTreeEmptiesCompletely) {
  ModelIndex m("BIG.KDX", 37, false, {});
  MakeIndexFile(m.index, m.name, 37, false);
  std::vector<int> numbers(20000);
  for (int i = 0; i < 20000; ++i) numbers[static_cast<std::size_t>(i)] = i;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  for (int n : numbers) {
    // 100003 is prime and larger than any n, so the products leave distinct remainders and no key
    // repeats. For n = 13, 102947 % 100003 gives "Karte 2944".
    std::string key = "Karte " + std::to_string(n * 7919 % 100003);
    ASSERT_TRUE(AddKey(m.index, n + 1, key));
    m.entries.insert({key, n + 1});
  }
  CheckFile(m);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(m.maxLevels, 4);
  std::shuffle(numbers.begin(), numbers.end(), rng);
  int done = 0;
  for (int n : numbers) {
    std::string key = "Karte " + std::to_string(n * 7919 % 100003);
    std::int32_t ref = 0;
    ASSERT_TRUE(DeleteKey(m.index, ref, key)) << key;
    ASSERT_EQ(ref, n + 1);
    m.entries.erase({key, n + 1});
    // The check at 20000 covers the file of an already empty tree.
    if (++done % 5000 == 0) {
      CheckFile(m);
      ASSERT_FALSE(HasFatalFailure());
    }
  }
  EXPECT_EQ(m.index.Root, 0);
  CloseIndexFile(m.index);
  const RawIndex raw = ReadIndexFile(Path(m.name), 37, false);
  EXPECT_TRUE(raw.problems.empty());
  // Slot 0 is the header and can't be on the chain, hence the minus one.
  EXPECT_EQ(raw.freeCount, raw.slots - 1) << "every page is back on the free chain";
}

}  // namespace
}  // namespace cardfile_test
