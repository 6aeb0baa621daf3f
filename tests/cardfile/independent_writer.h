#pragma once
// An independent writer of the card database files for the tests, in plain C++ with no
// part of the storage engine: record files (header slot, fixed slots, a free chain) and
// B-tree index files (header slot, pages of (L + 9) * 24 + 5 bytes, entries with data
// references and child pages) built bottom-up with a chosen number of levels. Bytes that
// carry no meaning (after a key's length, after ItemCount, after a free slot's link) are
// filled with rubbish, so a reader that relies on them shows.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace cardfile_test {

struct WrittenEntry {
  std::string key;
  std::int32_t ref = 0;
};

// Unsigned byte order, a proper prefix first.
bool KeyLess(const std::string& a, const std::string& b);

// A record file image: slot 0 header, slots 1.. as given. Free slots get the chain link
// and rubbish after it; FirstFree is the first of `freeChain`, each links to the next.
class RecordFileImage {
 public:
  explicit RecordFileImage(int recordLength) : length_(recordLength) {}
  // Slot n's bytes (shorter than a slot: padded with rubbish; slots never put: rubbish).
  void put(std::int32_t slot, const std::string& bytes);
  std::int32_t rootPage = 0;
  std::vector<std::int32_t> freeChain;   // most recently freed first
  std::string bytes(std::mt19937& rng) const;

 private:
  int length_;
  std::vector<std::string> slots_;
};

// A 512-byte card: Mark at 0 (string[1]), AccessCode at 2 (string[37]), Name at 40.
std::string CardBytes(const std::string& code, bool marked, const std::string& name, std::mt19937& rng);

// Builds an index of exactly the given entries (sorted, unique) with exactly `levels`
// levels: the root holds rootMin..rootMax entries, every other page minFill..maxFill
// (within 12..24), chosen at random among the shapes that fit. Page numbers are handed out
// in a shuffled order, with `freePages` slots on the free chain between them.
struct IndexShape {
  int keyLength = 37;
  int levels = 3;
  int minFill = 12, maxFill = 24;     // pages below the root
  int rootMin = 1, rootMax = 24;
  int freePages = 3;
};

class IndexWriter {
 public:
  IndexWriter(IndexShape shape, std::mt19937& rng) : shape_(shape), rng_(rng) {}
  // The smallest and largest number of entries a tree of this shape holds.
  std::int64_t minEntries() const;
  std::int64_t maxEntries() const;
  // False (nothing written) when the entries do not fit the shape.
  bool write(const std::string& path, const std::vector<WrittenEntry>& entries);

 private:
  struct Page {
    std::int32_t left = 0;
    std::vector<std::pair<WrittenEntry, std::int32_t>> items;   // entry, child page
  };
  int pageSize() const { return (shape_.keyLength + 9) * 24 + 5; }
  std::int64_t subtreeMin(int height) const;   // below the root
  std::int64_t subtreeMax(int height) const;
  // Builds a subtree of n entries; returns its page id (position in pages_ + 1).
  std::int32_t build(std::int64_t n, int height, bool root);
  std::string pageBytes(const Page& page);

  IndexShape shape_;
  std::mt19937& rng_;
  const std::vector<WrittenEntry>* entries_ = nullptr;
  std::size_t next_ = 0;
  std::vector<Page> pages_;              // in build order; numbers assigned afterwards
};

// Reads a record file's header and free chain on its own; problems lists what is broken.
struct RawRecordFile {
  std::int32_t firstFree = 0, freeCount = 0, rootPage = 0;
  int recordLength = 0;       // as stored
  int slotLength = 0;         // as read with
  std::int32_t slots = 0;
  std::vector<std::int32_t> freeChain;
  std::vector<std::string> problems;
  std::string file;
  std::string slot(std::int32_t n) const;
};
RawRecordFile ReadRecordFileRaw(const std::string& path, int recordLength);

// Card fields of a 512-byte slot.
std::string CardCode(const std::string& slot);
std::string CardMark(const std::string& slot);
std::string CardName(const std::string& slot);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace cardfile_test
