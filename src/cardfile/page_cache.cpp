#include "cardfile/page_cache.h"

#include <cstring>

#include "cardfile/btree_index.h"
#include "cardfile/record_file.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/heap.h"

namespace cardfile {

namespace {

constexpr int FullStride = static_cast<int>(sizeof(PageItem));

// File layout of key length L -> cache layout of L = 37, in place. The file image sits at
// the start of the slot; entries move outwards, last first, so nothing is overwritten
// before it was moved.
void SpreadPage(IndexPage& page, int keyLength) {
  if (keyLength == MaxKeyLength) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&page);
  const int fileStride = keyLength + 9;
  for (int i = PageItems - 1; i >= 0; --i) {
    std::uint8_t* to = bytes + 5 + i * FullStride;
    const std::uint8_t* from = bytes + 5 + i * fileStride;
    std::memmove(to, from, static_cast<std::size_t>(fileStride));
    std::memset(to + fileStride, 0, static_cast<std::size_t>(FullStride - fileStride));
  }
}

// Cache layout -> file layout of key length L into out (page size of L bytes).
const std::uint8_t* PackPage(const IndexPage& page, int keyLength, std::uint8_t* out) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&page);
  if (keyLength == MaxKeyLength) return bytes;
  const int fileStride = keyLength + 9;
  std::memcpy(out, bytes, 5);
  for (int i = 0; i < PageItems; ++i)
    std::memcpy(out + 5 + i * fileStride, bytes + 5 + i * FullStride, static_cast<std::size_t>(fileStride));
  return out;
}

void Touch(PageCache& cache, std::uint8_t slot) {
  int at = 0;
  while (at < CacheSlots && cache.order[static_cast<std::size_t>(at)] != slot) ++at;
  for (int i = at; i < CacheSlots - 1; ++i)
    cache.order[static_cast<std::size_t>(i)] = cache.order[static_cast<std::size_t>(i) + 1];
  cache.order[CacheSlots - 1] = slot;
}

// Writes the slot's image to its owner's file at its page number.
void WriteBack(PageCache& cache, PageSlot& slot) {
  RecordFile target;
  target.handle = slot.ownerHandle;
  target.RecordLength = static_cast<std::uint16_t>(PageSizeFor(slot.ownerKeyLength));
  target.RecordCount = INT32_MAX;
  const std::uint8_t* image = PackPage(slot.image, slot.ownerKeyLength, cache.scratch.data());
  WriteRecord(target, slot.pageNumber, image);
  // The file may have grown; the owner learns it from its own count (NewPage raised it).
  slot.changed = false;
  ++cache.writes;
}

PageSlot& MakeRoom(PageCache& cache, std::uint8_t& index) {
  index = cache.order[0];
  PageSlot& victim = cache.slots[index];
  if (victim.ownerId != 0 && victim.changed) WriteBack(cache, victim);
  victim.ownerId = 0;
  victim.owner = nullptr;
  victim.changed = false;
  return victim;
}

void Claim(PageSlot& slot, IndexFile& index, std::int32_t n) {
  slot.owner = &index;
  slot.ownerId = index.cacheId;
  slot.ownerHandle = index.file.handle;
  slot.ownerKeyLength = index.KeyLength;
  slot.pageNumber = n;
  slot.changed = false;
}

void Fail(std::int16_t status) {
  StorageStatus() = status;
  CheckStorageStatus();
}

}  // namespace

PageCache& ThePageCache() {
  static PageCache cache;
  return cache;
}

void InitPageCache() {
  PageCache& cache = ThePageCache();
  StorageOK() = true;
  StorageStatus() = 0;
  StorageErrors().hookBusy = false;
  if (!cache.memoryCharged) {
    if (!platform::Heap().take(PageCacheMemory)) Fail(StatusCacheMemory);
    cache.memoryCharged = true;
  }
  ResetPageCache();
  cache.initialised = true;
}

void ResetPageCache() {
  PageCache& cache = ThePageCache();
  for (std::size_t i = 0; i < cache.slots.size(); ++i) {
    cache.slots[i] = PageSlot{};
    std::memset(&cache.slots[i].image, 0, sizeof(IndexPage));
    cache.order[i] = static_cast<std::uint8_t>(i);
  }
  cache.scratch.fill(0);
  cache.reads = cache.writes = 0;
}

PageSlot& GetPage(IndexFile& index, std::int32_t n) {
  PageCache& cache = ThePageCache();
  for (std::uint8_t i = 0; i < CacheSlots; ++i) {
    PageSlot& slot = cache.slots[i];
    if (slot.ownerId == index.cacheId && slot.pageNumber == n && slot.ownerId != 0) {
      slot.owner = &index;
      Touch(cache, i);
      return slot;
    }
  }
  // Page numbers travel as 16-bit values; anything else is a damaged tree.
  if (n < 1 || n > MaxPageNumber) Fail(StatusReadFailed);
  std::uint8_t victimIndex = 0;
  PageSlot& victim = MakeRoom(cache, victimIndex);
  ReadRecord(index.file, n, &victim.image);
  ++cache.reads;
  SpreadPage(victim.image, index.KeyLength);
  // An entry count beyond the page is damage, not something to index with.
  if (victim.image.ItemCount > PageItems) Fail(StatusReadFailed);
  Claim(victim, index, n);
  Touch(cache, victimIndex);
  return victim;
}

PageSlot& NewPage(IndexFile& index, std::int32_t& n) {
  PageCache& cache = ThePageCache();
  std::uint8_t victimIndex = 0;
  PageSlot& victim = MakeRoom(cache, victimIndex);
  n = detail::AllocateSlot(index.file);
  if (n < 1 || n > MaxPageNumber) Fail(StatusIndexFull);
  Claim(victim, index, n);
  Touch(cache, victimIndex);
  return victim;
}

void MarkPageChanged(PageSlot& slot) { slot.changed = true; }

void ReturnPage(PageSlot& slot) {
  if (slot.owner != nullptr && slot.ownerId == slot.owner->cacheId)
    DeleteRecord(slot.owner->file, slot.pageNumber);
  slot.owner = nullptr;
  slot.ownerId = 0;
  slot.changed = false;
}

void FlushIndexPages(IndexFile& index) {
  PageCache& cache = ThePageCache();
  if (index.cacheId == 0) return;
  for (PageSlot& slot : cache.slots) {
    if (slot.ownerId != index.cacheId) continue;
    if (slot.changed) WriteBack(cache, slot);
    slot.ownerId = 0;
    slot.owner = nullptr;
  }
}

void DropIndexPages(IndexFile& index) {
  if (index.cacheId == 0) return;
  for (PageSlot& slot : ThePageCache().slots) {
    if (slot.ownerId != index.cacheId) continue;
    slot.ownerId = 0;
    slot.owner = nullptr;
    slot.changed = false;
  }
}

std::uint8_t* ScratchBuffer() { return ThePageCache().scratch.data(); }

}  // namespace cardfile
