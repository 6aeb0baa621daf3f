#pragma once
// An independent reader of index files for the tests: decodes the bytes on disk by itself
// and checks the tree's invariants.

#include <cstdint>
#include <string>
#include <vector>

namespace cardfile_test {

struct RawEntry {
  std::string key;
  std::int32_t ref = 0;
  bool operator==(const RawEntry&) const = default;
};

struct RawPage {
  int count = 0;
  std::int32_t left = 0;
  std::vector<std::int32_t> children;   // ChildPage of entries 1..count
  std::vector<RawEntry> entries;
};

struct RawIndex {
  std::int32_t firstFree = 0, freeCount = 0, rootPage = 0;
  int recordLength = 0;
  std::int32_t slots = 0;
  int levels = 0;
  std::vector<RawEntry> entries;        // in tree order
  std::vector<std::string> problems;    // broken invariants; empty for a valid tree
};

std::int32_t RawInt32(const std::string& bytes, std::size_t at);
RawPage RawReadPage(const std::string& file, int keyLength, std::int32_t page);
RawIndex ReadIndexFile(const std::string& path, int keyLength, bool allowDuplicates);

}  // namespace cardfile_test
