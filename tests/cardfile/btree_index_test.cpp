/*
 * Tests the key index on real files, both through its operations and through the bytes they leave
 * behind. A test makes an index, adds or deletes keys, then closes it and lets a separate raw
 * reader check pages, links and counts. A page holds up to 24 entries, and the split, borrow and
 * merge tests are built around that number and its half. The current position lives in the
 * IndexFile, so the result of a step depends on the search or step before it. Failures that stop
 * the program are caught as a status number by StopStatus.
 */
#include <unistd.h>

#include <cstdio>

#include "cardfile/btree_index.h"
#include "cardfile/little_endian.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "index_file_reader.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

// Four digits with leading zeros make text order equal to number order, up to 9999.
std::string K(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "K%04d", i);
  return text;
}

class IndexTest : public StorageTest {
 protected:
  IndexFile idx;
  std::int32_t ref = 0;
  std::string key;

  void Make(int keyLength = 37, bool duplicates = false) {
    MakeIndexFile(idx, "TEST.KDX", keyLength, duplicates);
    ASSERT_TRUE(StorageOK());
  }
  // The number serves as the data reference too, so an entry's ref tells which key it belongs to.
  void Add(int from, int to) {
    for (int i = from; i <= to; ++i) {
      std::string k = K(i);
      ASSERT_TRUE(AddKey(idx, i, k)) << k;
    }
  }
  bool Delete(int i) {
    std::string k = K(i);
    // Without duplicates the key alone decides, so the reference passed in need not match.
    std::int32_t r = 0;
    return DeleteKey(idx, r, k);
  }
  // Closing comes first, so that the file is complete when the raw reader opens it. Call Reopen
  // before using idx again.
  RawIndex CloseAndRead(int keyLength = 37, bool duplicates = false) {
    CloseIndexFile(idx);
    return ReadIndexFile(Path("TEST.KDX"), keyLength, duplicates);
  }
  void Reopen(int keyLength = 37, bool duplicates = false) {
    OpenIndexFile(idx, "TEST.KDX", keyLength, duplicates);
    ASSERT_TRUE(StorageOK());
  }
};

TEST_F(IndexTest, AnEmptyIndexHasNoKeys) {
  Make();
  EXPECT_FALSE(NextKey(idx, ref, key));
  EXPECT_FALSE(PrevKey(idx, ref, key));
  key = "A";
  EXPECT_FALSE(FindKey(idx, ref, key));
  EXPECT_EQ(idx.PathDepth, 0);
  const RawIndex raw = CloseAndRead();
  // Slot 0 is the header and is present even without keys; a root of 0 means that there is no page
  // yet.
  EXPECT_EQ(raw.slots, 1);
  EXPECT_EQ(raw.rootPage, 0);
  // A page has 5 bytes in front and 24 entries of 46: two 4-byte numbers, a length byte and 37 key
  // bytes. That is 5 + 24 * 46 = 1109.
  EXPECT_EQ(raw.recordLength, 1109);
}

TEST_F(IndexTest, TheTwentyFifthKeySplitsTheRootLeaf) {
  Make();
  Add(1, 24);
  // The header and one full leaf.
  EXPECT_EQ(idx.file.RecordCount, 2);
  Add(25, 25);
  const RawIndex raw = CloseAndRead();
  EXPECT_TRUE(raw.problems.empty()) << raw.problems.front();
  EXPECT_EQ(raw.slots, 4);
  EXPECT_EQ(FileSize(Path("TEST.KDX")), 4 * 1109);
  const std::string file = FileBytes(Path("TEST.KDX"));
  const RawPage root = RawReadPage(file, 37, raw.rootPage);
  ASSERT_EQ(root.count, 1);
  // The middle one of the 25 keys moves up, leaving 1 to 12 on the left and 14 to 25 on the right.
  // The new leaf and the new root bring the file to four slots.
  EXPECT_EQ(root.entries[0].key, K(13));
  EXPECT_EQ(root.entries[0].ref, 13);
  EXPECT_EQ(RawReadPage(file, 37, root.left).count, 12);
  EXPECT_EQ(RawReadPage(file, 37, root.children[0]).count, 12);
  EXPECT_EQ(raw.levels, 2);
}

TEST_F(IndexTest, UnderflowBorrowsFromARichNeighbourAndMergesWithAPoorOne) {
  Make();
  // Two leaves of 12 and 14 entries under one root entry.
  Add(1, 27);
  {
    const RawIndex raw = CloseAndRead();
    ASSERT_TRUE(raw.problems.empty());
    const std::string file = FileBytes(Path("TEST.KDX"));
    const RawPage root = RawReadPage(file, 37, raw.rootPage);
    ASSERT_EQ(root.count, 1);
    EXPECT_EQ(RawReadPage(file, 37, root.left).count, 12);
    EXPECT_EQ(RawReadPage(file, 37, root.children[0]).count, 14);
  }
  Reopen();
  // The left leaf drops to 11 and borrows k = (14 - 11) div 2 = 1 entry.
  ASSERT_TRUE(Delete(1));
  {
    const RawIndex raw = CloseAndRead();
    ASSERT_TRUE(raw.problems.empty()) << raw.problems.front();
    const std::string file = FileBytes(Path("TEST.KDX"));
    const RawPage root = RawReadPage(file, 37, raw.rootPage);
    // Borrowing goes through the root: K0013 comes down into the left leaf and K0014 takes its
    // place.
    EXPECT_EQ(root.entries[0].key, K(14));
    EXPECT_EQ(RawReadPage(file, 37, root.left).count, 12);
    EXPECT_EQ(RawReadPage(file, 37, root.children[0]).count, 13);
  }
  Reopen();
  // Now 12 and 13: deleting from the right leaf merges nothing yet (13 -> 12); one more
  // from the left one meets a neighbour of exactly 12 and merges into one page of 24,
  // which becomes the root.
  ASSERT_TRUE(Delete(27));
  ASSERT_TRUE(Delete(2));
  const RawIndex raw = CloseAndRead();
  ASSERT_TRUE(raw.problems.empty()) << raw.problems.front();
  EXPECT_EQ(raw.levels, 1);
  // The 11 left entries, the root's one and the 12 right ones just fill a page.
  EXPECT_EQ(raw.entries.size(), 24u);
  // The emptied leaf and the old root page.
  EXPECT_EQ(raw.freeCount, 2);
}

TEST_F(IndexTest, TheLastRightChildBorrowsFromItsLeftNeighbour) {
  Make();
  Add(1, 25);           // leaves of 12 and 12
  for (int i = 100; i < 103; ++i) {
    // K0000100 is greater than K0000 but smaller than K0001, so these three keys bring the left
    // leaf to 15.
    std::string k = K(0) + std::to_string(i);   // sorts into the left leaf
    ASSERT_TRUE(AddKey(idx, i, k));
  }
  // The right leaf drops to 11 and borrows k = (15 + 1 - 12) div 2 = 2 from the left one.
  ASSERT_TRUE(Delete(25));
  const RawIndex raw = CloseAndRead();
  ASSERT_TRUE(raw.problems.empty()) << raw.problems.front();
  const std::string file = FileBytes(Path("TEST.KDX"));
  const RawPage root = RawReadPage(file, 37, raw.rootPage);
  EXPECT_EQ(RawReadPage(file, 37, root.left).count, 13);
  EXPECT_EQ(RawReadPage(file, 37, root.children[0]).count, 13);
}

TEST_F(IndexTest, DeletingTheLastKeyFreesTheRootPageForReuse) {
  Make();
  Add(1, 1);
  ASSERT_TRUE(Delete(1));
  EXPECT_EQ(idx.Root, 0);
  EXPECT_EQ(idx.file.FreeCount, 1);
  Add(2, 2);
  // The new key gets page 1 back from the free list, and the file does not grow.
  EXPECT_EQ(idx.Root, 1);
  EXPECT_EQ(idx.file.FreeCount, 0);
  EXPECT_FALSE(Delete(1));
  const RawIndex raw = CloseAndRead();
  EXPECT_TRUE(raw.problems.empty());
  EXPECT_EQ(raw.slots, 2);
}

TEST_F(IndexTest, PositionRulesAroundMissingKeys) {
  Make();
  for (const char* k : {"A", "C", "E"}) {
    key = k;
    // The letter's character code is the reference, which lets the search below be checked against
    // 'C'.
    AddKey(idx, k[0], key);
  }
  key = "B";
  // The failed search leaves the position in the gap between A and C, so the next step gives C and
  // not the first key.
  EXPECT_FALSE(FindKey(idx, ref, key));
  EXPECT_TRUE(NextKey(idx, ref, key));
  EXPECT_EQ(key, "C");

  key = "B";
  // Unlike FindKey, SearchKey accepts the next greater key and hands it back.
  EXPECT_TRUE(SearchKey(idx, ref, key));
  EXPECT_EQ(key, "C");
  EXPECT_EQ(ref, 'C');

  key = "F";
  // Nothing is as great as F, so there is no position, and a step forward begins at the first key.
  EXPECT_FALSE(SearchKey(idx, ref, key));
  EXPECT_EQ(idx.PathDepth, 0);
  EXPECT_TRUE(NextKey(idx, ref, key));
  EXPECT_EQ(key, "A");

  // Nothing smaller: the position is cleared, so a step forward gives the first key.
  key = "0";
  EXPECT_FALSE(FindKey(idx, ref, key));
  EXPECT_EQ(idx.PathDepth, 0);
  // Without a position a step back begins at the last key.
  EXPECT_TRUE(PrevKey(idx, ref, key));
  EXPECT_EQ(key, "E");
  CloseIndexFile(idx);
}

TEST_F(IndexTest, SteppingRunsInKeyOrderAndStartsOverPastTheEnds) {
  Make();
  // Prefixes and bytes above 127 (code page 437 letters) in one set.
  const std::vector<std::string> sorted = {"Mei", "Meier", "Meiers", "Z", "meier", "\x81" "ber", "\xE1"};
  // Added from the greatest down, so the sorted result cannot come from the order of adding.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    key = *it;
    ASSERT_TRUE(AddKey(idx, 1, key));
  }
  Add(1, 60);   // deep enough for two levels
  std::vector<std::string> forward, backward;
  while (NextKey(idx, ref, key)) forward.push_back(key);
  // The step past the last key returned false and cleared the position, so this one starts again
  // at the front.
  EXPECT_TRUE(NextKey(idx, ref, key));
  EXPECT_EQ(key, "K0001");
  // The position is on the first key now; a step back from there would end the loop at once.
  ClearKeyPosition(idx);
  while (PrevKey(idx, ref, key)) backward.push_back(key);
  EXPECT_TRUE(PrevKey(idx, ref, key));
  EXPECT_EQ(key, "\xE1");
  ASSERT_EQ(forward.size(), 67u);
  EXPECT_TRUE(std::equal(forward.begin(), forward.end(), backward.rbegin()));
  // The sixty K keys sort before Mei, so the seven others follow from index 60 on.
  EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), forward.begin() + 60));
  CloseIndexFile(idx);
}

TEST_F(IndexTest, ARefusedKeyLeavesTheIndexUnchanged) {
  Make();
  Add(1, 30);
  CloseIndexFile(idx);
  const std::string before = FileBytes(Path("TEST.KDX"));
  Reopen();
  key = K(7);
  // The different reference 99 does not help: without duplicates an equal key is refused.
  EXPECT_FALSE(AddKey(idx, 99, key));
  CloseIndexFile(idx);
  EXPECT_EQ(FileBytes(Path("TEST.KDX")), before);
}

TEST_F(IndexTest, LongKeysAreCutInTheCallersVariable) {
  Make(5);
  key = "ABCDEFGH";
  ASSERT_TRUE(AddKey(idx, 1, key));
  EXPECT_EQ(key, "ABCDE");
  // The search key is cut to five characters as well, so keys that differ only after the fifth
  // count as equal.
  key = "ABCDEXYZ";
  EXPECT_TRUE(FindKey(idx, ref, key));
  EXPECT_EQ(key, "ABCDE");
  EXPECT_EQ(ref, 1);
  const RawIndex raw = CloseAndRead(5);
  ASSERT_EQ(raw.entries.size(), 1u);
  EXPECT_EQ(raw.entries[0].key, "ABCDE");
  EXPECT_EQ(raw.recordLength, 14 * 24 + 5);
}

TEST_F(IndexTest, DuplicatesAreOrderedByDataReference) {
  Make(37, true);
  for (std::int32_t r : {5, 2, 9}) {
    key = "SAME";
    ASSERT_TRUE(AddKey(idx, r, key));
  }
  key = "SAME";
  // Key and reference together must be unique, and the pair SAME with 2 is already there.
  EXPECT_FALSE(AddKey(idx, 2, key));
  key = "SAME";
  EXPECT_TRUE(FindKey(idx, ref, key));
  // The lowest reference comes first, although 5 was added before 2.
  EXPECT_EQ(ref, 2);
  EXPECT_TRUE(NextKey(idx, ref, key));
  EXPECT_EQ(ref, 5);
  key = "SAMD";
  EXPECT_FALSE(FindKey(idx, ref, key));
  EXPECT_EQ(key, "SAME") << "the failed search hands back the next key";
  // With duplicates the reference has to match too. There is no entry with 7, so nothing is
  // deleted.
  ref = 7;
  key = "SAME";
  EXPECT_FALSE(DeleteKey(idx, ref, key));
  ref = 5;
  EXPECT_TRUE(DeleteKey(idx, ref, key));
  const RawIndex raw = CloseAndRead(37, true);
  EXPECT_TRUE(raw.problems.empty());
  EXPECT_EQ(raw.entries, (std::vector<RawEntry>{{"SAME", 2}, {"SAME", 9}}));
}

TEST_F(IndexTest, KeyLengthsThatDoNotFitStop) {
  Make();
  CloseIndexFile(idx);
  // The file was made for 37, and another length within the limit gives 1004. A length of 38 is
  // over the limit and gives 1002, even for an existing file.
  EXPECT_EQ(StopStatus([&] { OpenIndexFile(idx, "TEST.KDX", 36, false); }), 1004);
  // The stop can leave the file open, so its handle is closed directly.
  if (idx.IsOpen()) ::close(idx.file.handle);
  ResetStorageErrors();
  IndexFile other;
  EXPECT_EQ(StopStatus([&] { OpenIndexFile(other, "TEST.KDX", 38, false); }), 1002);
  if (other.IsOpen()) ::close(other.file.handle);
  ResetStorageErrors();
  IndexFile made;
  EXPECT_EQ(StopStatus([&] { MakeIndexFile(made, "NEW.KDX", 38, false); }), 1002);
  if (made.IsOpen()) ::close(made.file.handle);
  ResetStorageErrors();
  IndexFile missing;
  // A missing file is no stop: the call returns and leaves the error in the storage status.
  OpenIndexFile(missing, "NONE.KDX", 37, false);
  EXPECT_FALSE(StorageOK());
  EXPECT_EQ(StorageStatus(), 2);
}

// An index whose file already holds page numbers up to the limit: the split that would need
// page 32768 stops with 1006 before anything changes.
TEST_F(IndexTest, PageNumbersAboveTheLimitStopBeforeAnyChange) {
  Make();
  Add(1, 24);
  CloseIndexFile(idx);
  // Slots up to 32766 exist (a sparse file): splitting needs two pages, 32767 and 32768.
  ASSERT_EQ(::truncate(Path("TEST.KDX").c_str(), static_cast<off_t>(32767) * 1109), 0);
  Reopen();
  std::string k = K(25);
  // Both pages are checked before the first is taken, although 32767 alone would still be allowed.
  EXPECT_EQ(StopStatus([&] { AddKey(idx, 25, k); }), StatusIndexFull);
  ResetStorageErrors();
  CloseIndexFile(idx);
  RawIndex raw = ReadIndexFile(Path("TEST.KDX"), 37, false);
  EXPECT_EQ(raw.entries.size(), 24u);
  EXPECT_EQ(raw.levels, 1);

  // One slot fewer: pages 32766 and 32767 are fine.
  ASSERT_EQ(::truncate(Path("TEST.KDX").c_str(), static_cast<off_t>(32766) * 1109), 0);
  Reopen();
  k = K(25);
  EXPECT_TRUE(AddKey(idx, 25, k));
  CloseIndexFile(idx);
  const std::string file = FileBytes(Path("TEST.KDX"));
  // Byte 8 of the header holds the root's page number. The split took 32766 for the new leaf and
  // 32767 for the new root.
  EXPECT_EQ(RawInt32(file, 8), 32767);
  EXPECT_EQ(RawReadPage(file, 37, 32767).count, 1);
}

// Builds raw pages by hand: five full pages chained along their last children.
std::string FivePathPages() {
  // The header slot and five pages.
  std::string file(static_cast<std::size_t>(6) * 1109, '\0');
  auto put32 = [&](std::size_t at, std::int32_t v) { PutInt32(reinterpret_cast<std::uint8_t*>(&file[at]), v); };
  put32(0, -1);
  put32(8, 1);
  file[12] = static_cast<char>(1109 & 0xFF);
  file[13] = static_cast<char>(1109 >> 8);
  for (int page = 1; page <= 5; ++page) {
    const std::size_t base = static_cast<std::size_t>(page) * 1109;
    file[base] = 24;
    // Page 77 does not exist in this file, so a search that follows a child other than the last
    // one would stop with a different status.
    put32(base + 1, page < 5 ? 77 : 0);
    for (int i = 0; i < 24; ++i) {
      const std::size_t at = base + 5 + static_cast<std::size_t>(i) * 46;
      put32(at, page * 100 + i);
      // The last entry leads to the next page; page 5 is a leaf and has zeros.
      put32(at + 4, page < 5 ? (i == 23 ? page + 1 : 77) : 0);
      file[at + 8] = 3;
      // The first letter rises with the page, from BA0 on page 1 to FC3 on page 5, so deeper keys
      // are greater.
      file[at + 9] = static_cast<char>('A' + page);
      file[at + 10] = static_cast<char>('A' + i / 10);
      file[at + 11] = static_cast<char>('0' + i % 10);
    }
  }
  return file;
}

TEST_F(IndexTest, ASixthLevelStopsBeforeAnyChange) {
  const std::string file = FivePathPages();
  WriteFileBytes(Path("TEST.KDX"), file);
  Reopen();
  // Greater than the last key of each page, so the way down goes through all five. They are full,
  // and adding would split them up to a new root on a sixth level.
  key = "Z";
  EXPECT_EQ(StopStatus([&] { AddKey(idx, 1, key); }), StatusIndexFull);
  ResetStorageErrors();
  CloseIndexFile(idx);
  EXPECT_EQ(FileBytes(Path("TEST.KDX")), file);
}

TEST_F(IndexTest, DamagedTreesStopWithCode100) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const std::vector<Case> cases = {
      {"page beyond the file", [](std::string& f) { PutInt32(reinterpret_cast<std::uint8_t*>(&f[8]), 40); }},
      {"negative root", [](std::string& f) { PutInt32(reinterpret_cast<std::uint8_t*>(&f[8]), -3); }},
      {"entry count above 24", [](std::string& f) { f[1109] = static_cast<char>(200); }},
      {"a cycle of children", [](std::string& f) { PutInt32(reinterpret_cast<std::uint8_t*>(&f[1109 + 1]), 1); }},
  };
  Make();
  Add(1, 10);
  CloseIndexFile(idx);
  const std::string good = FileBytes(Path("TEST.KDX"));
  for (const auto& c : cases) {
    std::string bad = good;
    c.damage(bad);
    WriteFileBytes(Path("TEST.KDX"), bad);
    IndexFile damaged;
    OpenIndexFile(damaged, "TEST.KDX", 37, false);
    // Opening does not notice the damage; it comes out when the search reads the pages.
    ASSERT_TRUE(StorageOK());
    EXPECT_EQ(StopStatus([&] {
                // Smaller than the keys in the file, so the search goes to the left child, which
                // the cycle case has pointed back at its own page.
                std::string k = "K0000";
                FindKey(damaged, ref, k);
              }),
              100)
        << c.what;
    ResetStorageErrors();
    // The next case writes a different file under the same name, so no page of this one may stay
    // in the cache.
    ResetPageCache();
    ::close(damaged.file.handle);
  }
}

}  // namespace
}  // namespace cardfile_test
