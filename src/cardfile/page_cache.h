#pragma once
// The page cache: 12 page slots shared by every open index file, least recently used
// replaced first. A changed page is written back to its own index file only when it is
// pushed out or its index is closed. Allocated once at start-up; no allocation afterwards.
//
// A slot pointer stays valid until 11 other pages have been fetched or created after the
// slot was last touched; the index fetches a page again after every step that may fetch
// others.

#include <array>
#include <cstdint>

#include "cardfile/index_page.h"

namespace cardfile {

struct IndexFile;

inline constexpr int CacheSlots = 12;
inline constexpr int ScratchSize = 1118;
// What start-up needs: 12 slots of 1118 bytes, the order list and the scratch buffer.
inline constexpr std::int64_t PageCacheMemory = CacheSlots * 1118 + 24 + ScratchSize;

struct PageSlot {
  IndexPage image;
  // The owning index: its identity and what pushing out needs (descriptor, key length),
  // so a write-back never depends on where the caller keeps its IndexFile.
  IndexFile* owner = nullptr;
  std::uint32_t ownerId = 0;            // 0 = empty slot
  int ownerHandle = -1;
  int ownerKeyLength = 0;
  std::int32_t pageNumber = 0;
  bool changed = false;
};

struct PageCache {
  std::array<PageSlot, CacheSlots> slots{};
  std::array<std::uint8_t, CacheSlots> order{};   // slot indexes 0..11, least recent first
  std::array<std::uint8_t, ScratchSize> scratch{};
  bool initialised = false;
  bool memoryCharged = false;
  std::uint32_t nextOwnerId = 1;
  // Counters for tests and the benchmark.
  std::uint64_t reads = 0, writes = 0;
};

PageCache& ThePageCache();

// `InitPageCache`: allocates and clears the cache; 1005 (fatal) when the memory budget
// lacks 14558 bytes. Also sets StorageOK true and StorageStatus 0.
void InitPageCache();
// Empties every slot without writing (tests start fresh).
void ResetPageCache();

// `GetPage`: the slot holding page n of the index, read from its file on a miss.
// Page numbers outside 1..32767 are damage (100).
PageSlot& GetPage(IndexFile& index, std::int32_t n);
// `NewPage`: a new page number of the index file (reused from its free chain or appended)
// and a slot for it; the image is not initialised.
PageSlot& NewPage(IndexFile& index, std::int32_t& n);
// `MarkPageChanged`
void MarkPageChanged(PageSlot& slot);
// `ReturnPage`: the page goes on its file's free chain; the slot is emptied, never written.
void ReturnPage(PageSlot& slot);
// `FlushIndexPages`: writes back the index's changed pages and empties its slots.
void FlushIndexPages(IndexFile& index);
// Empties the index's slots without writing (a descriptor made or opened afresh).
void DropIndexPages(IndexFile& index);

// The scratch buffer of the record-file operations.
std::uint8_t* ScratchBuffer();

}  // namespace cardfile
