/*
 * Keeps the keys of an index in a B-tree of cached pages, where each entry pairs a key with a data
 * reference and a child page. Searches walk down from index.Root and record the way in index.Path,
 * from which NextKey and PrevKey step in key order. AddKey finds the leaf, checks the room and
 * then splits upwards; DeleteKey recurses and rebalances on the way back. Both clear the position,
 * so stepping then starts from an end of the index. Ordinary outcomes go to StorageOK, damage and
 * lack of room to StorageStatus. Closing writes the current root back.
 */
#include "cardfile/btree_index.h"

#include <algorithm>
#include <cstring>

#include "cardfile/little_endian.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_status.h"

namespace cardfile {

namespace {

// ---- page access (entries numbered from 1, as on disk) ----

PageItem& Item(IndexPage& page, int i) { return page.Items[i - 1]; }
const PageItem& Item(const IndexPage& page, int i) { return page.Items[i - 1]; }
std::int32_t RefOf(const PageItem& item) { return GetInt32(item.DataRef); }
std::int32_t ChildOf(const PageItem& item) { return GetInt32(item.ChildPage); }
void SetChild(PageItem& item, std::int32_t page) { PutInt32(item.ChildPage, page); }
std::int32_t LeftOf(const IndexPage& page) { return GetInt32(page.LeftChild); }
void SetLeft(IndexPage& page, std::int32_t child) { PutInt32(page.LeftChild, child); }
int CountOf(const IndexPage& page) { return page.ItemCount; }

// The child left of the place after entry r (0: LeftChild).
std::int32_t ChildAt(const IndexPage& page, int r) { return r == 0 ? LeftOf(page) : ChildOf(Item(page, r)); }

// Key[0] holds the length; it is clipped to keyLength so that a damaged length byte cannot widen
// the view. The view points into the item itself, so it is valid only while the page stays in its
// slot.
std::string_view KeyOf(const PageItem& item, int keyLength) {
  const int n = std::min<int>(item.Key[0], keyLength);
  return {reinterpret_cast<const char*>(item.Key + 1), static_cast<std::size_t>(n)};
}

// Source and target may overlap within one page, hence memmove. A count of zero or less does
// nothing, which lets callers pass differences such as count - r at the end of a page.
void MoveItems(IndexPage& to, int toFirst, const IndexPage& from, int fromFirst, int count) {
  if (count > 0)
    std::memmove(&to.Items[toFirst - 1], &from.Items[fromFirst - 1], sizeof(PageItem) * static_cast<std::size_t>(count));
}

// Callers have no fallback path after this call: they rely on CheckStorageStatus not coming back
// with a failed status.
void Damage() {
  StorageStatus() = StatusReadFailed;
  CheckStorageStatus();
}

void Stop(std::int16_t status) {
  StorageStatus() = status;
  CheckStorageStatus();
}

// Keys that differ only beyond KeyLength become the same key, so searching, adding and deleting
// must all cut in the same way.
void CutKey(const IndexFile& index, std::string& key) {
  if (key.size() > index.KeyLength) key.resize(index.KeyLength);
}

// Needs a key of at most MaxKeyLength bytes, since a longer one would make the size of the last
// memset wrap around. Callers cut the key first.
void SetItemKey(PageItem& item, std::string_view key) {
  item.Key[0] = static_cast<std::uint8_t>(key.size());
  std::memcpy(item.Key + 1, key.data(), key.size());
  std::memset(item.Key + 1 + key.size(), 0, MaxKeyLength - key.size());
}

struct PageSearch {
  int r = 0;        // the key lies after entry r (or is entry r + 1 when equal)
  int k = 0;        // the equal entry
  bool equal = false;
};

// Binary search in which a hit moves both bounds: r becomes k - 1 and l becomes k + 1, so they end
// 2 apart instead of 1. With keys B, D, F, a search for D ends with r = 1, l = 3 and equal set; a
// search for E ends with r = 2, l = 3, so E belongs after entry 2. On an empty page r is 0.
PageSearch SearchPage(const IndexFile& index, const IndexPage& page, std::string_view key, std::int32_t ref) {
  int l = 1, r = CountOf(page), k = 0;
  while (r >= l) {
    k = (l + r) / 2;
    const PageItem& item = Item(page, k);
    const int c = CompareKeys(key, KeyOf(item, index.KeyLength), ref, RefOf(item), index.AllowDuplicates);
    if (c <= 0) r = k - 1;
    if (c >= 0) l = k + 1;
  }
  return {r, k, l - r > 1};
}

// The key is copied because the view points into a cached page.
void ReturnEntry(const IndexFile& index, const PageItem& item, std::int32_t& ref, std::string& key) {
  ref = RefOf(item);
  const std::string_view found = KeyOf(item, index.KeyLength);
  key.assign(found.data(), found.size());
}

// Goes one level deeper on the position path; a path deeper than the tree may be is a
// damaged (cyclic) tree.
void PushPath(IndexFile& index, std::int32_t page, std::int32_t item) {
  if (index.PathDepth >= MaxTreeLevels) Damage();
  ++index.PathDepth;
  index.Path[index.PathDepth] = {page, item};
}

// ---- insertion ----

struct InsertPath {
  // Entries are used from 1, so depth is both the number of levels and the index of the leaf; 0
  // means an empty index.
  int depth = 0;
  PathEntry entries[MaxTreeLevels + 1];
};

// Walks down to the leaf where key belongs; true when it is present already.
bool DescendForInsert(IndexFile& index, std::string_view key, std::int32_t ref, InsertPath& path) {
  path.depth = 0;
  std::int32_t page = index.Root;
  while (page != 0) {
    if (path.depth >= MaxTreeLevels) Damage();
    const IndexPage& image = GetPage(index, page).image;
    const PageSearch s = SearchPage(index, image, key, ref);
    if (s.equal) return true;
    path.entries[++path.depth] = {page, s.r};
    page = ChildAt(image, s.r);
  }
  return false;
}

// An insertion splits the full pages from the leaf upwards and, when all are full, makes a
// new root; it must fit in five levels and in the page numbers a page cache can address.
void CheckRoom(IndexFile& index, const InsertPath& path) {
  // Counts the pages the split will take, from the leaf up to the first page with space. With
  // three levels and only the leaf and its parent full, need is 2; with all three full it is 3
  // plus one for the new root. An empty index needs 1. This runs before any page is changed, so a
  // refusal leaves the tree whole.
  int need = 0;
  for (int level = path.depth; level >= 1; --level) {
    if (CountOf(GetPage(index, path.entries[level].page).image) < PageItems) break;
    ++need;
  }
  if (need == path.depth) {
    if (path.depth + 1 > MaxTreeLevels) Stop(StatusIndexFull);
    ++need;
  }
  const RecordFile& file = index.file;
  // Page numbers not yet used plus the pages on the free list, reckoned in 64 bits so that the sum
  // cannot overflow.
  std::int64_t available = std::max<std::int64_t>(0, std::int64_t{MaxPageNumber} + 1 - file.RecordCount);
  if (file.FirstFree != -1) available += std::max<std::int32_t>(0, file.FreeCount);
  if (need > available) Stop(StatusIndexFull);
}

// up carries the entry to place at the current level; from the second round on it is the middle
// entry of the page just split. The left half keeps its page number, so the existing link to it
// stays right, and up brings the link to the new right half.
void InsertUpwards(IndexFile& index, const InsertPath& path, PageItem up) {
  for (int level = path.depth; level >= 1; --level) {
    PageSlot& slot = GetPage(index, path.entries[level].page);
    IndexPage& page = slot.image;
    const int r = path.entries[level].item;
    const int count = CountOf(page);
    if (count < PageItems) {
      MoveItems(page, r + 2, page, r + 1, count - r);
      Item(page, r + 1) = up;
      page.ItemCount = static_cast<std::uint8_t>(count + 1);
      MarkPageChanged(slot);
      return;
    }
    // Split: of the 25 entries in order, 1..12 stay, 13 goes up, 14..25 move to a new page.
    PageItem all[PageItems + 1];
    // The full page and the new entry are merged in a buffer of one entry more than a page holds.
    // With r = 5, entries 1 to 5 come first, then the new one, then 6 to 24.
    std::memcpy(all, page.Items, sizeof(PageItem) * static_cast<std::size_t>(r));
    all[r] = up;
    std::memcpy(all + r + 1, page.Items + r, sizeof(PageItem) * static_cast<std::size_t>(PageItems - r));
    std::int32_t fresh = 0;
    PageSlot& newSlot = NewPage(index, fresh);
    IndexPage& right = newSlot.image;
    std::memset(&right, 0, sizeof(IndexPage));
    std::memcpy(page.Items, all, sizeof(PageItem) * MinPageItems);
    page.ItemCount = MinPageItems;
    up = all[MinPageItems];
    std::memcpy(right.Items, all + MinPageItems + 1, sizeof(PageItem) * MinPageItems);
    right.ItemCount = MinPageItems;
    // The order matters: the old child of the middle entry holds the keys between it and the right
    // half, so it becomes the left child there before the link is overwritten with the new page.
    SetLeft(right, ChildOf(up));
    SetChild(up, fresh);
    MarkPageChanged(slot);
    MarkPageChanged(newSlot);
  }
  // Out of the root (or into an empty index): a new root of one entry.
  std::int32_t fresh = 0;
  PageSlot& rootSlot = NewPage(index, fresh);
  std::memset(&rootSlot.image, 0, sizeof(IndexPage));
  rootSlot.image.ItemCount = 1;
  // The old root, or 0 for an empty index, becomes the left child; the right half already hangs on
  // the entry that moved up.
  SetLeft(rootSlot.image, index.Root);
  Item(rootSlot.image, 1) = up;
  MarkPageChanged(rootSlot);
  index.Root = fresh;
}

// ---- deletion ----

struct Deletion {
  IndexFile& index;
  std::string_view key;
  std::int32_t& ref;
};

// Refills child a of page p at index s (0 = LeftChild) from a neighbour, or merges them.
// Returns whether p underflows. The counts are the pages' own, so a page that was short
// already in a damaged file is handled without reading past its entries.
bool Rebalance(IndexFile& index, std::int32_t p, std::int32_t a, int s) {
  // Here s is the number of the parent entry before child a, so s < m means that a has a right
  // neighbour, which is then preferred.
  const int m = CountOf(GetPage(index, p).image);
  if (m == 0) Damage();
  if (s < m) {
    ++s;
    const std::int32_t b = ChildOf(Item(GetPage(index, p).image, s));
    // The three slots are used together below, so the cache must keep all of them in place until
    // the end of the function.
    PageSlot& slotB = GetPage(index, b);
    PageSlot& slotA = GetPage(index, a);
    PageSlot& slotP = GetPage(index, p);
    IndexPage& pageA = slotA.image;
    IndexPage& pageB = slotB.image;
    IndexPage& pageP = slotP.image;
    const int countA = CountOf(pageA);
    const int countB = CountOf(pageB);
    // Half the surplus moves over, with the separator in the parent passing through. With 11
    // entries in a and 16 in b, k is 2: a gets the separator and one entry of b, the next entry of
    // b becomes the separator, and the counts end at 13 and 14. With 11 and 12, k is 0 and the
    // pages merge into 11 + 1 + 12 = 24 entries, exactly a full page.
    const int k = (countB - countA) / 2;
    Item(pageA, countA + 1) = Item(pageP, s);
    SetChild(Item(pageA, countA + 1), LeftOf(pageB));
    bool underflow = false;
    if (k > 0) {
      MoveItems(pageA, countA + 2, pageB, 1, k - 1);
      Item(pageP, s) = Item(pageB, k);
      SetChild(Item(pageP, s), b);
      // The entry that went up leaves its child behind as the new left child of b. This must be
      // read before the next line shifts the entries of b over it.
      SetLeft(pageB, ChildOf(Item(pageB, k)));
      MoveItems(pageB, 1, pageB, k + 1, countB - k);
      pageB.ItemCount = static_cast<std::uint8_t>(countB - k);
      pageA.ItemCount = static_cast<std::uint8_t>(countA + k);
      MarkPageChanged(slotB);
    } else {
      MoveItems(pageA, countA + 2, pageB, 1, countB);
      // Closes the gap left by the separator, which also removes the parent's link to b before
      // that page is given back.
      MoveItems(pageP, s, pageP, s + 1, m - s);
      pageA.ItemCount = static_cast<std::uint8_t>(countA + 1 + countB);
      pageP.ItemCount = static_cast<std::uint8_t>(m - 1);
      ReturnPage(slotB);
      underflow = m - 1 < MinPageItems;
    }
    MarkPageChanged(slotA);
    MarkPageChanged(slotP);
    return underflow;
  }
  // a is p's last child: its left neighbour gives or takes.
  const std::int32_t b = ChildAt(GetPage(index, p).image, s - 1);
  PageSlot& slotB = GetPage(index, b);
  PageSlot& slotA = GetPage(index, a);
  PageSlot& slotP = GetPage(index, p);
  IndexPage& pageA = slotA.image;
  IndexPage& pageB = slotB.image;
  IndexPage& pageP = slotP.image;
  const int countA = CountOf(pageA);
  // nb counts the entries of b plus the separator, so it is also the place the separator takes if
  // the pages merge.
  int nb = CountOf(pageB) + 1;
  const int k = (nb - (countA + 1)) / 2;
  bool underflow = false;
  if (k > 0) {
    // Makes room for k entries at the front of a. The separator goes to place k and takes over a's
    // old left child; the last k - 1 entries of b fill the places before it. With 16 in b and 11
    // in a, nb drops from 17 to 15: entry 16 moves to a, entry 15 becomes the separator and b
    // keeps 14.
    MoveItems(pageA, 1 + k, pageA, 1, countA);
    Item(pageA, k) = Item(pageP, s);
    SetChild(Item(pageA, k), LeftOf(pageA));
    nb -= k;
    MoveItems(pageA, 1, pageB, nb + 1, k - 1);
    SetLeft(pageA, ChildOf(Item(pageB, nb)));
    Item(pageP, s) = Item(pageB, nb);
    SetChild(Item(pageP, s), a);
    pageB.ItemCount = static_cast<std::uint8_t>(nb - 1);
    pageA.ItemCount = static_cast<std::uint8_t>(countA + k);
    MarkPageChanged(slotA);
  } else {
    Item(pageB, nb) = Item(pageP, s);
    SetChild(Item(pageB, nb), LeftOf(pageA));
    MoveItems(pageB, nb + 1, pageA, 1, countA);
    pageB.ItemCount = static_cast<std::uint8_t>(nb + countA);
    pageP.ItemCount = static_cast<std::uint8_t>(m - 1);
    ReturnPage(slotA);
    underflow = m - 1 < MinPageItems;
  }
  MarkPageChanged(slotB);
  MarkPageChanged(slotP);
  return underflow;
}

// Replaces entry k of page kPage by the greatest entry of the subtree q. Returns whether q
// underflows.
bool TakePredecessor(IndexFile& index, std::int32_t q, std::int32_t kPage, int k, int depth) {
  if (depth > MaxTreeLevels) Damage();
  const IndexPage& pageQ = GetPage(index, q).image;
  const int n = CountOf(pageQ);
  if (n == 0) Damage();
  const std::int32_t y = ChildOf(Item(pageQ, n));
  if (y != 0) {
    // The recursion may bring other pages into the cache, so Rebalance gets page numbers and
    // fetches its slots anew.
    if (TakePredecessor(index, y, kPage, k, depth + 1)) return Rebalance(index, q, y, n);
    return false;
  }
  PageSlot& slotK = GetPage(index, kPage);
  PageSlot& slotQ = GetPage(index, q);
  PageItem& last = Item(slotQ.image, n);
  PageItem& target = Item(slotK.image, k);
  // The moved entry takes over the child of the entry it replaces, because the subtree to the
  // right of that place stays where it is.
  SetChild(last, ChildOf(target));
  target = last;
  slotQ.image.ItemCount = static_cast<std::uint8_t>(n - 1);
  MarkPageChanged(slotK);
  MarkPageChanged(slotQ);
  return n - 1 < MinPageItems;
}

// Returns whether page underflows.
bool DeleteFrom(Deletion& del, std::int32_t page, int depth) {
  IndexFile& index = del.index;
  // Reached when the walk runs below a leaf or the index is empty: the key is absent, and
  // returning false keeps every level above from rebalancing.
  if (page == 0) {
    StorageOK() = false;
    return false;
  }
  if (depth > MaxTreeLevels) Damage();
  PageSlot& slot = GetPage(index, page);
  const PageSearch s = SearchPage(index, slot.image, del.key, del.ref);
  // On a hit s.r is s.k - 1, so x is the subtree left of the entry, where its predecessor lies;
  // otherwise x is where the search goes on.
  const std::int32_t x = ChildAt(slot.image, s.r);
  if (s.equal) {
    // Without duplicates the reference takes no part in the comparison, so the caller learns here
    // which record the removed key belonged to.
    del.ref = RefOf(Item(slot.image, s.k));
    if (x == 0) {
      const int count = CountOf(slot.image);
      MoveItems(slot.image, s.k, slot.image, s.k + 1, count - s.k);
      slot.image.ItemCount = static_cast<std::uint8_t>(count - 1);
      MarkPageChanged(slot);
      return count - 1 < MinPageItems;
    }
    if (TakePredecessor(index, x, page, s.k, depth + 1)) return Rebalance(index, page, x, s.r);
    return false;
  }
  if (DeleteFrom(del, x, depth + 1)) return Rebalance(index, page, x, s.r);
  return false;
}

// Reads the root from the file descriptor, so the header must have been read or written before.
// Each opening takes a new owner number for its cached pages.
void StartIndex(IndexFile& index, int keyLength, bool allowDuplicates) {
  index.AllowDuplicates = allowDuplicates;
  index.KeyLength = static_cast<std::uint8_t>(keyLength);
  index.Root = index.file.RootPage;
  index.PathDepth = 0;
  index.cacheId = ThePageCache().nextOwnerId++;
}

// Cached pages are dropped while cacheId still names their owner, so this comes before the reset.
void ClearIndexDescriptor(IndexFile& index) {
  DropIndexPages(index);
  detail::ResetDescriptor(index.file);
  index.AllowDuplicates = false;
  index.KeyLength = 0;
  index.Root = 0;
  index.PathDepth = 0;
  index.cacheId = 0;
}

}  // namespace

// Compares bytes as unsigned values, and a prefix sorts before the longer key: AB comes before
// ABC. With duplicates allowed the data reference decides between equal keys, so that each entry
// has one definite place.
int CompareKeys(std::string_view a, std::string_view b, std::int32_t refA, std::int32_t refB, bool withDataRef) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n > 0) {
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (!withDataRef || refA == refB) return 0;
  return refA < refB ? -1 : 1;
}

// A failure to create the file goes to CheckStorageStatus, unlike in OpenIndexFile, where a failed
// opening just leaves StorageOK false for the caller to test.
void MakeIndexFile(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates) {
  ClearIndexDescriptor(index);
  StorageStatus() = detail::OpenLocked(index.file, name, true);
  if (keyLength > MaxKeyLength || keyLength < 0) StorageStatus() = StatusKeyTooLong;
  CheckStorageStatus();
  detail::WriteFreshHeader(index.file, PageSizeFor(keyLength));
  StartIndex(index, keyLength, allowDuplicates);
  StorageOK() = true;
}

void OpenIndexFile(IndexFile& index, std::string_view name, int keyLength, bool allowDuplicates) {
  ClearIndexDescriptor(index);
  StorageStatus() = detail::OpenLocked(index.file, name, false);
  StorageOK() = StorageStatus() == 0;
  if (!StorageOK()) return;
  if (keyLength > MaxKeyLength || keyLength < 0) Stop(StatusKeyTooLong);
  detail::ReadHeader(index.file, PageSizeFor(keyLength), StatusPageSizeMismatch);
  StartIndex(index, keyLength, allowDuplicates);
}

// Pages are flushed while cacheId is still set, and the current root is put into the descriptor
// before the file is closed; otherwise a root changed by a split or merge would be lost. Closing
// an index that is not open does nothing.
void CloseIndexFile(IndexFile& index) {
  if (!index.IsOpen()) return;
  FlushIndexPages(index);
  index.file.RootPage = index.Root;
  index.cacheId = 0;
  index.PathDepth = 0;
  CloseRecordFile(index.file);
}

void ClearKeyPosition(IndexFile& index) { index.PathDepth = 0; }

// Searches with reference 0 and leaves the path on the equal entry or, on a miss, on the last
// entry before the key, so that NextKey then gives the first one after it.
static bool FindKeyPosition(IndexFile& index, std::int32_t& ref, std::string& key) {
  CutKey(index, key);
  StorageOK() = false;
  index.PathDepth = 0;
  bool found = false;
  std::int32_t page = index.Root;
  while (page != 0 && !found) {
    PushPath(index, page, 0);
    const IndexPage& image = GetPage(index, page).image;
    const PageSearch s = SearchPage(index, image, key, 0);
    int r = s.r;
    if (s.equal) {
      ref = RefOf(Item(image, s.k));
      r = s.k;
      found = true;
    }
    page = ChildAt(image, r);
    index.Path[index.PathDepth].item = r;
  }
  if (!found && index.PathDepth > 0) {
    while (index.PathDepth > 1 && index.Path[index.PathDepth].item == 0) --index.PathDepth;
    // Nothing in the index is smaller than the key, so the position is cleared and NextKey starts
    // at the first entry.
    if (index.Path[index.PathDepth].item == 0) index.PathDepth = 0;
  }
  StorageOK() = found;
  return found;
}

// On a miss with duplicates allowed, ref and key may already hold the next greater entry, because
// NextKey fills them before the comparison.
bool FindKey(IndexFile& index, std::int32_t& ref, std::string& key) {
  if (FindKeyPosition(index, ref, key) || !index.AllowDuplicates) return StorageOK();
  // With duplicates the search lands before every entry of the key.
  char wanted[MaxKeyLength];
  const std::size_t length = key.size();
  std::memcpy(wanted, key.data(), length);
  const bool stepped = NextKey(index, ref, key);
  StorageOK() = stepped && std::string_view(key) == std::string_view(wanted, length);
  return StorageOK();
}

// Finds the first entry that is equal or greater; false means that all keys are smaller, or that
// the index is empty.
bool SearchKey(IndexFile& index, std::int32_t& ref, std::string& key) {
  if (FindKeyPosition(index, ref, key)) return true;
  return NextKey(index, ref, key);
}

// The successor is the first entry of the leftmost leaf in the subtree right of the current entry.
// Without such a subtree the path climbs until a page has an entry left. Past the last entry the
// position is cleared, so the call after a false result starts again at the first entry.
bool NextKey(IndexFile& index, std::int32_t& ref, std::string& key) {
  std::int32_t page = index.Root;
  if (index.PathDepth != 0) {
    const PathEntry& at = index.Path[index.PathDepth];
    const IndexPage& image = GetPage(index, at.page).image;
    page = ChildAt(image, std::min(at.item, CountOf(image)));
  }
  while (page != 0) {
    PushPath(index, page, 0);
    page = LeftOf(GetPage(index, page).image);
  }
  if (index.PathDepth != 0) {
    const IndexPage* image = &GetPage(index, index.Path[index.PathDepth].page).image;
    while (index.PathDepth > 1 && index.Path[index.PathDepth].item >= CountOf(*image)) {
      --index.PathDepth;
      image = &GetPage(index, index.Path[index.PathDepth].page).image;
    }
    PathEntry& at = index.Path[index.PathDepth];
    if (at.item < CountOf(*image)) {
      ++at.item;
      ReturnEntry(index, Item(*image, at.item), ref, key);
    } else {
      index.PathDepth = 0;
    }
  }
  StorageOK() = index.PathDepth != 0;
  return StorageOK();
}

// The mirror of NextKey: it steps into the subtree left of the current entry and follows the last
// children down. From a cleared position it gives the last entry of the index.
bool PrevKey(IndexFile& index, std::int32_t& ref, std::string& key) {
  std::int32_t page = index.Root;
  if (index.PathDepth != 0) {
    PathEntry& at = index.Path[index.PathDepth];
    const IndexPage& image = GetPage(index, at.page).image;
    at.item = std::min(at.item, CountOf(image));
    // Path items name the entry before the child taken, so going left of entry 3 means item 2 and
    // the child after entry 2. If that child is 0, entry 2 itself is the predecessor.
    if (at.item > 0) --at.item;
    page = ChildAt(image, at.item);
  }
  while (page != 0) {
    const IndexPage& image = GetPage(index, page).image;
    const int count = CountOf(image);
    PushPath(index, page, count);
    page = ChildAt(image, count);
  }
  if (index.PathDepth != 0) {
    while (index.PathDepth > 1 && index.Path[index.PathDepth].item == 0) --index.PathDepth;
    const PathEntry& at = index.Path[index.PathDepth];
    if (at.item > 0) {
      ReturnEntry(index, Item(GetPage(index, at.page).image, at.item), ref, key);
    } else {
      index.PathDepth = 0;
    }
  }
  StorageOK() = index.PathDepth != 0;
  return StorageOK();
}

// Makes the same checks as AddKey without changing the tree, the key or the position. A key
// already present needs no room.
void CheckIndexRoom(IndexFile& index, const std::string& key, std::int32_t dataRef) {
  const std::string_view cut = std::string_view(key).substr(0, index.KeyLength);
  InsertPath path;
  if (!DescendForInsert(index, cut, dataRef, path)) CheckRoom(index, path);
}

// Refuses an entry already present: the same key, or with duplicates allowed the same key and data
// reference together.
bool AddKey(IndexFile& index, std::int32_t dataRef, std::string& key) {
  CutKey(index, key);
  index.PathDepth = 0;
  InsertPath path;
  if (DescendForInsert(index, key, dataRef, path)) {
    StorageOK() = false;
    return false;
  }
  CheckRoom(index, path);
  PageItem entry{};
  PutInt32(entry.DataRef, dataRef);
  SetChild(entry, 0);
  SetItemKey(entry, key);
  InsertUpwards(index, path, entry);
  StorageOK() = true;
  return true;
}

bool DeleteKey(IndexFile& index, std::int32_t& dataRef, std::string& key) {
  CutKey(index, key);
  index.PathDepth = 0;
  StorageOK() = true;
  Deletion del{index, key, dataRef};
  // The root may hold fewer entries than other pages and is replaced only when empty. Its left
  // child then becomes the root; for an empty leaf that is 0, which makes the index empty.
  if (DeleteFrom(del, index.Root, 1)) {
    PageSlot& root = GetPage(index, index.Root);
    if (CountOf(root.image) == 0) {
      const std::int32_t below = LeftOf(root.image);
      ReturnPage(root);
      index.Root = below;
    }
  }
  index.PathDepth = 0;
  return StorageOK();
}

}  // namespace cardfile
