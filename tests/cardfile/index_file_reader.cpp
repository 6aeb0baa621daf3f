/*
 * Decodes an index file from its raw bytes and collects broken rules as text in the result.
 * ReadIndexFile loads the file, reads the header in slot 0, follows the free chain and then has
 * Walker descend from the root page. Walker decodes pages through RawReadPage, appends their
 * entries in tree order and remembers which pages it met. The chain has to be read before the
 * walk, because reachable pages are checked against it, and the closing search for lost pages
 * needs both sets.
 */
#include "index_file_reader.h"

#include <fstream>
#include <set>
#include <sstream>

namespace cardfile_test {

// Assembles four bytes with the lowest first, so 05 01 00 00 gives 261. If fewer than four bytes
// are left at the offset, the result is 0.
std::int32_t RawInt32(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// A page is a count byte, a 4-byte left child and 24 entries of keyLength + 9 bytes: ref, child,
// length byte, key. With keyLength 37 that makes 46 * 24 + 5 = 1109 bytes. A page running past the
// end of the file comes back with count 0 and looks like an empty leaf.
RawPage RawReadPage(const std::string& file, int keyLength, std::int32_t page) {
  const std::size_t size = static_cast<std::size_t>((keyLength + 9) * 24 + 5);
  const std::size_t base = static_cast<std::size_t>(page) * size;
  RawPage out;
  if (base + size > file.size()) return out;
  out.count = static_cast<std::uint8_t>(file[base]);
  out.left = RawInt32(file, base + 1);
  // The stored count is kept even above 24 while the entries stop at 24, so Walk has to reject
  // such a page before it indexes by count.
  for (int i = 0; i < out.count && i < 24; ++i) {
    const std::size_t at = base + 5 + static_cast<std::size_t>(i * (keyLength + 9));
    RawEntry entry;
    entry.ref = RawInt32(file, at);
    out.children.push_back(RawInt32(file, at + 4));
    const int length = static_cast<std::uint8_t>(file[at + 8]);
    entry.key = file.substr(at + 9, static_cast<std::size_t>(std::min(length, keyLength)));
    out.entries.push_back(entry);
  }
  return out;
}

namespace {

struct Walker {
  const std::string& file;
  int keyLength;
  bool duplicates;
  RawIndex& out;
  std::set<std::int32_t> seen;
  const std::set<std::int32_t>& free;
  int leafDepth = -1;

  void Problem(const std::string& text) { out.problems.push_back(text); }

  // Keys compare as unsigned bytes, so 0x81 sorts after 'z'. Without duplicates, equal keys are
  // not less either way, and Walk reports a repeated key as out of order.
  bool Less(const RawEntry& a, const RawEntry& b) const {
    if (a.key != b.key) {
      return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end(),
                                          [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    }
    return duplicates && a.ref < b.ref;
  }

  void Walk(std::int32_t page, int depth, bool root) {
    if (page <= 0 || page >= out.slots) return Problem("page out of range: " + std::to_string(page));
    // Recording the page before descending is what ends a loop in the child links.
    if (!seen.insert(page).second) return Problem("page reached twice: " + std::to_string(page));
    if (free.count(page)) Problem("free page reachable: " + std::to_string(page));
    if (depth > 5) return Problem("deeper than 5 levels");
    const RawPage p = RawReadPage(file, keyLength, page);
    if (p.count > 24) return Problem("count above 24");
    if (!root && p.count < 12) Problem("page " + std::to_string(page) + " has " + std::to_string(p.count) + " entries");
    if (root && p.count < 1) Problem("empty root");
    const bool leaf = p.left == 0;
    for (std::int32_t child : p.children)
      if ((child == 0) != leaf) Problem("mixed leaf and inner children in page " + std::to_string(page));
    if (leaf) {
      if (leafDepth == -1) leafDepth = depth;
      if (depth != leafDepth) Problem("leaves at different depths");
    }
    if (!leaf) Walk(p.left, depth + 1, false);
    for (int i = 0; i < p.count; ++i) {
      if (!out.entries.empty() && !Less(out.entries.back(), p.entries[static_cast<std::size_t>(i)]))
        Problem("keys out of order at '" + p.entries[static_cast<std::size_t>(i)].key + "'");
      out.entries.push_back(p.entries[static_cast<std::size_t>(i)]);
      if (!leaf) Walk(p.children[static_cast<std::size_t>(i)], depth + 1, false);
    }
  }
};

}  // namespace

RawIndex ReadIndexFile(const std::string& path, int keyLength, bool allowDuplicates) {
  RawIndex out;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string file = buffer.str();
  const int pageSize = (keyLength + 9) * 24 + 5;
  if (file.size() < static_cast<std::size_t>(pageSize)) {
    out.problems.push_back("shorter than a header");
    return out;
  }
  out.firstFree = RawInt32(file, 0);
  out.freeCount = RawInt32(file, 4);
  out.rootPage = RawInt32(file, 8);
  out.recordLength = static_cast<std::uint8_t>(file[12]) | static_cast<std::uint8_t>(file[13]) << 8;
  out.slots = static_cast<std::int32_t>(file.size() / static_cast<std::size_t>(pageSize));
  if (out.recordLength != pageSize) out.problems.push_back("stored page size differs");
  if (file.size() % static_cast<std::size_t>(pageSize) != 0) out.problems.push_back("size not a whole number of pages");
  for (std::size_t i = 14; i < static_cast<std::size_t>(pageSize); ++i)
    if (file[i] != 0) {
      out.problems.push_back("header tail not zero");
      break;
    }

  std::set<std::int32_t> free;
  // Each free page holds the next link in its first four bytes, and -1 ends the chain: 3, 5, -1
  // gives the set {3, 5}. A number met twice fails to insert, which stops a circular chain.
  for (std::int32_t n = out.firstFree; n != -1;) {
    if (n <= 0 || n >= out.slots || !free.insert(n).second) {
      out.problems.push_back("broken free chain at " + std::to_string(n));
      break;
    }
    n = RawInt32(file, static_cast<std::size_t>(n) * static_cast<std::size_t>(pageSize));
  }
  if (static_cast<std::int32_t>(free.size()) != out.freeCount) out.problems.push_back("free count differs from chain");

  Walker walker{file, keyLength, allowDuplicates, out, {}, free};
  if (out.rootPage != 0) walker.Walk(out.rootPage, 1, true);
  // Without a root no leaf is met, so an empty tree reports -1 levels.
  out.levels = walker.leafDepth;
  for (std::int32_t n = 1; n < out.slots; ++n)
    if (!walker.seen.count(n) && !free.count(n)) out.problems.push_back("page lost: " + std::to_string(n));
  return out;
}

}  // namespace cardfile_test
