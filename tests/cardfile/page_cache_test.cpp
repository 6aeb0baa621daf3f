/*
 * Checks which pages stay in the shared page cache, when they are written and what reaches the
 * disk. The tests build small indexes, touch pages through GetPage or NewPage, and then look at
 * the slots, at the read and write counters or at the file bytes. Since the cache is one object
 * for all indexes, counters are compared with a value taken just before the step of interest.
 */
#include <cstdio>
#include <cstring>

#include "cardfile/btree_index.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "index_file_reader.h"
#include "platform/heap.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

class PageCacheTest : public StorageTest {
 protected:
  // An index file of `pages` leaf pages (plus inner ones), closed.
  void Build(const std::string& name, int keyLength, int keys) {
    IndexFile idx;
    MakeIndexFile(idx, name, keyLength, false);
    for (int i = 0; i < keys; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%05d", i);
      // The zero padding makes text order equal to number order, so entry i of the first leaf has
      // key i and ref i + 1.
      std::string key = text;
      AddKey(idx, i + 1, key);
    }
    CloseIndexFile(idx);
  }
  // Page numbers repeat from file to file, so the owner has to match as well.
  static bool Resident(const IndexFile& idx, std::int32_t page) {
    for (const PageSlot& slot : ThePageCache().slots)
      if (slot.ownerId == idx.cacheId && slot.pageNumber == page) return true;
    return false;
  }
};

TEST_F(PageCacheTest, TheLeastRecentlyUsedPageIsPushedOut) {
  Build("A.IDX", 37, 24 * 12);   // well over 13 pages
  IndexFile a;
  OpenIndexFile(a, "A.IDX", 37, false);
  // The count includes the header slot, so 14 guarantees that pages 1 to 13 exist.
  ASSERT_GE(a.file.RecordCount, 14);
  ResetPageCache();
  for (int page = 1; page <= 12; ++page) GetPage(a, page);
  const auto reads = ThePageCache().reads;
  GetPage(a, 1);
  EXPECT_EQ(ThePageCache().reads, reads) << "a hit reads nothing";
  GetPage(a, 13);   // page 2 is the least recent now
  EXPECT_TRUE(Resident(a, 1));
  EXPECT_FALSE(Resident(a, 2));
  GetPage(a, 2);
  // The two reads are page 13 and the return of page 2.
  EXPECT_EQ(ThePageCache().reads, reads + 2);
  CloseIndexFile(a);
}

TEST_F(PageCacheTest, APushedOutPageGoesToItsOwnFileInItsOwnLayout) {
  Build("SHORT.IDX", 5, 10);     // one leaf page, key length 5
  Build("LONG.IDX", 37, 24 * 12);
  IndexFile shortIdx, longIdx;
  OpenIndexFile(shortIdx, "SHORT.IDX", 5, false);
  OpenIndexFile(longIdx, "LONG.IDX", 37, false);
  PageSlot& slot = GetPage(shortIdx, 1);
  // Rename the third entry's key in the cache image.
  slot.image.Items[2].Key[1] = 'X';
  slot.image.Items[2].DataRef[0] = 77;
  MarkPageChanged(slot);
  const auto writes = ThePageCache().writes;
  for (int page = 1; page <= 12; ++page) GetPage(longIdx, page);
  EXPECT_EQ(ThePageCache().writes, writes + 1);
  EXPECT_FALSE(Resident(shortIdx, 1));
  const std::string file = FileBytes(Path("SHORT.IDX"));
  // Key length 5 gives pages of 14 * 24 + 5 = 341 bytes; the header and one leaf make two.
  ASSERT_EQ(file.size(), 2u * (14 * 24 + 5));
  const RawPage page = RawReadPage(file, 5, 1);
  ASSERT_EQ(page.count, 10);
  EXPECT_EQ(page.entries[2].key, "X0002");
  EXPECT_EQ(page.entries[2].ref, 77);
  EXPECT_EQ(page.entries[3].key, "00003");
  EXPECT_EQ(FileBytes(Path("LONG.IDX")).size() % 1109, 0u);

  // Closing one index leaves the other's pages resident.
  GetPage(shortIdx, 1);
  CloseIndexFile(shortIdx);
  int longSlots = 0;
  for (const PageSlot& s : ThePageCache().slots) longSlots += s.ownerId == longIdx.cacheId;
  // LONG.IDX held twelve slots, and bringing back the short page cost it one.
  EXPECT_EQ(longSlots, 11);
  CloseIndexFile(longIdx);
}

TEST_F(PageCacheTest, AReturnedNewPageIsNeverWrittenAndComesBackFirst) {
  IndexFile idx;
  MakeIndexFile(idx, "N.IDX", 37, false);
  std::int32_t n = 0;
  PageSlot& slot = NewPage(idx, n);
  EXPECT_EQ(n, 1);
  // The pattern serves as a marker: any 0xEE in the file later would mean that the returned page
  // had been written.
  std::memset(&slot.image, 0xEE, sizeof slot.image);
  MarkPageChanged(slot);
  ReturnPage(slot);
  std::int32_t again = 0;
  PageSlot& next = NewPage(idx, again);
  EXPECT_EQ(again, 1);
  // Clears what the slot may still hold from its earlier use, so that this write can't bring the
  // marker into the file.
  std::memset(&next.image, 0, sizeof next.image);
  MarkPageChanged(next);
  idx.Root = 0;
  FlushIndexPages(idx);
  const std::string file = FileBytes(Path("N.IDX"));
  EXPECT_EQ(file.find('\xEE'), std::string::npos);
  CloseIndexFile(idx);
}

TEST_F(PageCacheTest, TooLittleMemoryAtStartStops) {
  platform::HeapBudget& heap = platform::Heap();
  const std::int64_t budget = heap.budget();
  // Undoes the earlier charge, so that InitPageCache has to ask for the memory again and finds it
  // one byte short.
  ThePageCache().memoryCharged = false;
  heap.give(PageCacheMemory);
  heap.setBudget(heap.used() + PageCacheMemory - 1);
  EXPECT_EQ(StopStatus([] { InitPageCache(); }), 1005);
  // The budget must be restored before the second InitPageCache, which then has to succeed.
  heap.setBudget(budget);
  ResetStorageErrors();
  InitPageCache();
  EXPECT_TRUE(ThePageCache().memoryCharged);
}

}  // namespace
}  // namespace cardfile_test
