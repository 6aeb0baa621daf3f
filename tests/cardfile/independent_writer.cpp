/*
 * Composes card data files and B-tree index files byte by byte, and reads record files back,
 * without calling the engine. An index is made in two stages: build lays out the tree recursively
 * and collects pages under provisional ids, then write gives those ids shuffled slot numbers and
 * turns each page into bytes. RecordFileImage adds the header, the free chain and the padding for
 * both kinds of file. Random choices come from the caller's generator, so the same seed and the
 * same order of calls give the same files.
 */
#include "independent_writer.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace cardfile_test {

namespace {

// Low byte first; the unsigned copy makes -1 come out as four 0xFF bytes. The string must already
// reach to at + 4.
void PutLe32(std::string& out, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

std::int32_t GetLe32(const std::string& in, std::size_t at) {
  // A field that runs past the end reads as 0, which the free chain walk treats as a broken link.
  if (at + 4 > in.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

std::string Rubbish(std::size_t n, std::mt19937& rng) {
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

// A short string of room n at `at`: length byte, the text, rubbish after it.
void PutShort(std::string& out, std::size_t at, std::size_t room, const std::string& text) {
  // Text longer than the room is cut. Bytes after the text stay as they were, so the rubbish
  // already in the buffer survives: "AB" at offset 2 changes only bytes 2 to 4.
  const std::size_t n = std::min(text.size(), room);
  out[at] = static_cast<char>(n);
  out.replace(at + 1, n, text.substr(0, n));
}

std::string GetShort(const std::string& in, std::size_t at, std::size_t room) {
  if (at >= in.size()) return {};
  // The length byte is limited to the room, so a freed slot with 0xFF there yields at most the
  // field itself and never its neighbours.
  const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(in[at]), room);
  return in.substr(at + 1, n);
}

}  // namespace

// The casts matter where char is signed: there 0x9A would be negative and sort before A. When the
// common part is equal the shorter key comes first, and equal keys give false, as ordered
// containers require.
bool KeyLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void RecordFileImage::put(std::int32_t slot, const std::string& bytes) {
  if (slot < 1) throw std::invalid_argument("slot 0 is the header");
  // Slots skipped by a higher number stay empty here and are filled with rubbish by bytes().
  if (static_cast<std::size_t>(slot) > slots_.size()) slots_.resize(static_cast<std::size_t>(slot));
  slots_[static_cast<std::size_t>(slot) - 1] = bytes;
}

// The header holds the first free slot, the free count, the root page and the record length; its
// remaining bytes stay zero, which ReadRecordFileRaw checks.
std::string RecordFileImage::bytes(std::mt19937& rng) const {
  const auto length = static_cast<std::size_t>(length_);
  std::string out(length, '\0');
  PutLe32(out, 0, freeChain.empty() ? -1 : freeChain.front());
  PutLe32(out, 4, static_cast<std::int32_t>(freeChain.size()));
  PutLe32(out, 8, rootPage);
  out[12] = static_cast<char>(length_ & 0xFF);
  out[13] = static_cast<char>(length_ >> 8 & 0xFF);
  // The free links go into a copy, so the stored slots are unchanged and the image can be produced
  // again.
  std::vector<std::string> slots = slots_;
  for (std::size_t i = 0; i < freeChain.size(); ++i) {
    const auto n = static_cast<std::size_t>(freeChain[i]);
    if (n > slots.size()) slots.resize(n);
    std::string link = Rubbish(length, rng);
    // For a chain {7, 3} the header names 7, slot 7 links to 3 and slot 3 ends the chain with -1.
    // The link replaces anything put() stored in that slot.
    PutLe32(link, 0, i + 1 < freeChain.size() ? freeChain[i + 1] : -1);
    slots[n - 1] = link;
  }
  for (std::string slot : slots) {
    // Short slots are padded and long ones cut, because every slot has to start at a multiple of
    // the record length.
    if (slot.size() < length) slot += Rubbish(length - slot.size(), rng);
    out += slot.substr(0, length);
  }
  return out;
}

std::string CardBytes(const std::string& code, bool marked, const std::string& name, std::mt19937& rng) {
  // Starting from rubbish leaves random bytes behind each text. Mark takes 2 bytes and a string of
  // 37 takes 38, hence the offsets 0, 2, 40 and 78.
  std::string card = Rubbish(512, rng);
  PutShort(card, 0, 1, marked ? "*" : " ");
  PutShort(card, 2, 37, code);
  PutShort(card, 40, 37, name);
  // The other ten fields empty.
  for (std::size_t at : {78, 116, 154, 192, 230, 268, 306}) card[at] = 0;
  // A zero length byte is enough to make a field empty; the rubbish after it stays.
  for (std::size_t at : {344, 400, 456}) card[at] = 0;
  return card;
}

std::string CardCode(const std::string& slot) { return GetShort(slot, 2, 37); }
std::string CardMark(const std::string& slot) { return GetShort(slot, 0, 1); }
std::string CardName(const std::string& slot) { return GetShort(slot, 40, 37); }

// A page with m entries has m + 1 children, so each level gives m + (m + 1) * n. With a fill of 12
// the heights 1 to 4 need 12, 168, 2196 and 28560 entries. Height 0 gives 0, which makes a tree of
// one level work out.
std::int64_t IndexWriter::subtreeMin(int height) const {
  std::int64_t n = 0;
  for (int h = 1; h <= height; ++h) n = shape_.minFill + (shape_.minFill + 1) * n;
  return n;
}

std::int64_t IndexWriter::subtreeMax(int height) const {
  std::int64_t n = 0;
  for (int h = 1; h <= height; ++h) n = shape_.maxFill + (shape_.maxFill + 1) * n;
  return n;
}

std::int64_t IndexWriter::minEntries() const {
  return shape_.rootMin + (shape_.rootMin + 1) * subtreeMin(shape_.levels - 1);
}

// With three levels, fills up to 24 and a root of up to 4 entries this is 4 + 5 * 624 = 3124.
std::int64_t IndexWriter::maxEntries() const {
  return shape_.rootMax + (shape_.rootMax + 1) * subtreeMax(shape_.levels - 1);
}

// In order: the left subtree, then each entry followed by the subtree after it.
std::int32_t IndexWriter::build(std::int64_t n, int height, bool root) {
  const int low = root ? shape_.rootMin : shape_.minFill;
  const int high = root ? shape_.rootMax : shape_.maxFill;
  // The entry counts of this page that leave a fitting remainder for its children.
  std::vector<int> counts;
  for (int k = low; k <= high; ++k) {
    // Each possible count k leaves n - k entries for k + 1 children. For 1500 entries, three
    // levels and a root of 1 to 4, k = 1 fails since two subtrees hold at most 1248, while 2, 3
    // and 4 fit.
    const std::int64_t rest = n - k;
    if (height == 1 ? rest == 0
                    : rest >= (k + 1) * subtreeMin(height - 1) && rest <= (k + 1) * subtreeMax(height - 1))
      counts.push_back(k);
  }
  // Reached for totals between the possible sizes: two levels of exactly 12 entries below a root
  // of 1 or 2 take 25 or 38 entries, but not 30.
  if (counts.empty()) throw std::length_error("entries do not fit the shape");
  const int k = counts[std::uniform_int_distribution<std::size_t>(0, counts.size() - 1)(rng_)];

  std::vector<std::int64_t> sizes;
  if (height > 1) {
    // Each child starts with its minimum, and the rest is dealt out in random portions of 1 to 64.
    sizes.assign(static_cast<std::size_t>(k) + 1, subtreeMin(height - 1));
    std::int64_t spare = n - k - (k + 1) * subtreeMin(height - 1);
    const std::int64_t room = subtreeMax(height - 1) - subtreeMin(height - 1);
    while (spare > 0) {
      std::int64_t& size = sizes[std::uniform_int_distribution<std::size_t>(0, sizes.size() - 1)(rng_)];
      // A full child receives 0 and another is drawn. The loop still ends, because k was chosen so
      // that the spare entries fit into the children's combined room.
      const std::int64_t give = std::min({spare, room - (size - subtreeMin(height - 1)),
                                          std::int64_t{1} + static_cast<std::int64_t>(rng_() % 64)});
      size += give;
      spare -= give;
    }
  }
  Page page;
  if (height > 1) page.left = build(sizes[0], height - 1, false);
  for (int i = 0; i < k; ++i) {
    // next_ runs through the sorted entries once. The entry must be taken before its child is
    // built, or the child's smaller positions would break the key order.
    WrittenEntry entry = (*entries_)[next_++];
    const std::int32_t child = height > 1 ? build(sizes[static_cast<std::size_t>(i) + 1], height - 1, false) : 0;
    page.items.emplace_back(std::move(entry), child);
  }
  // Children are stored before their parent, so the root is the last page. Ids start at 1, which
  // leaves 0 free to mean no child.
  pages_.push_back(std::move(page));
  return static_cast<std::int32_t>(pages_.size());
}

std::string IndexWriter::pageBytes(const Page& page) {
  // An entry is a 4-byte reference, a 4-byte child and a key with its length byte. For keys of 37
  // the stride is 46, so entries start at 5, 51, 97 and so on.
  const auto stride = static_cast<std::size_t>(shape_.keyLength + 9);
  std::string out = Rubbish(static_cast<std::size_t>(pageSize()), rng_);
  out[0] = static_cast<char>(page.items.size());
  PutLe32(out, 1, page.left);
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    const std::size_t at = 5 + i * stride;
    PutLe32(out, at, page.items[i].first.ref);
    PutLe32(out, at + 4, page.items[i].second);
    PutShort(out, at + 8, static_cast<std::size_t>(shape_.keyLength), page.items[i].first.key);
  }
  return out;
}

bool IndexWriter::write(const std::string& path, const std::vector<WrittenEntry>& entries) {
  const auto n = static_cast<std::int64_t>(entries.size());
  // An empty list is accepted and yields only a header and free slots, with root 0.
  if (n != 0 && (n < minEntries() || n > maxEntries())) return false;
  // Points at the caller's list, which build reads during this call. The position and the pages
  // are reset with it, so one writer can write several files.
  entries_ = &entries;
  next_ = 0;
  pages_.clear();
  const std::int32_t rootId = entries.empty() ? 0 : build(n, shape_.levels, true);

  // Page ids -> slot numbers, shuffled, with free slots among them.
  const auto pageCount = static_cast<std::int32_t>(pages_.size());
  std::vector<std::int32_t> slots(static_cast<std::size_t>(pageCount + shape_.freePages));
  std::iota(slots.begin(), slots.end(), 1);
  // After the shuffle the first pageCount numbers go to the pages and the rest form the free
  // chain, so no slot is used twice.
  std::shuffle(slots.begin(), slots.end(), rng_);
  // Id 0 has to stay 0, or the leaves would appear to have children.
  auto number = [&](std::int32_t id) { return id == 0 ? 0 : slots[static_cast<std::size_t>(id) - 1]; };

  RecordFileImage image(pageSize());
  for (std::int32_t id = 1; id <= pageCount; ++id) {
    Page page = pages_[static_cast<std::size_t>(id) - 1];
    page.left = number(page.left);
    for (auto& item : page.items) item.second = number(item.second);
    image.put(number(id), pageBytes(page));
  }
  image.freeChain.assign(slots.begin() + pageCount, slots.end());
  image.rootPage = number(rootId);
  WriteBytes(path, image.bytes(rng_));
  return true;
}

std::string RawRecordFile::slot(std::int32_t n) const {
  const auto length = static_cast<std::size_t>(slotLength);
  const std::size_t at = static_cast<std::size_t>(n) * length;
  // A slot not wholly inside the file comes back empty; slot 0 returns the header.
  if (n < 0 || at + length > file.size()) return {};
  return file.substr(at, length);
}

RawRecordFile ReadRecordFileRaw(const std::string& path, int recordLength) {
  RawRecordFile out;
  out.file = ReadBytes(path);
  out.slotLength = recordLength;
  const auto length = static_cast<std::size_t>(recordLength);
  if (out.file.size() < length) {
    out.problems.push_back("shorter than a header");
    return out;
  }
  out.firstFree = GetLe32(out.file, 0);
  out.freeCount = GetLe32(out.file, 4);
  out.rootPage = GetLe32(out.file, 8);
  out.recordLength = static_cast<std::uint8_t>(out.file[12]) | static_cast<std::uint8_t>(out.file[13]) << 8;
  // Counts the header too, so valid record numbers run from 1 to slots - 1.
  out.slots = static_cast<std::int32_t>(out.file.size() / length);
  if (out.recordLength != recordLength) out.problems.push_back("stored record length differs");
  if (out.file.size() % length != 0) out.problems.push_back("size not a whole number of slots");
  // A search without a hit returns the largest size value, so a header with a zero tail passes.
  if (out.file.find_first_not_of('\0', 14) < length) out.problems.push_back("header tail not zero");
  // Remembering visited slots stops the walk on a chain that loops back into itself.
  std::vector<bool> seen(static_cast<std::size_t>(out.slots), false);
  for (std::int32_t n = out.firstFree; n != -1; n = GetLe32(out.file, static_cast<std::size_t>(n) * length)) {
    if (n <= 0 || n >= out.slots || seen[static_cast<std::size_t>(n)]) {
      out.problems.push_back("broken free chain at " + std::to_string(n));
      break;
    }
    seen[static_cast<std::size_t>(n)] = true;
    out.freeChain.push_back(n);
  }
  if (static_cast<std::int32_t>(out.freeChain.size()) != out.freeCount)
    out.problems.push_back("free count differs from the chain");
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string, which ReadRecordFileRaw then reports as
  // shorter than a header.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace cardfile_test
