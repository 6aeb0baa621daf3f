#pragma once
// Reads a closed card database (KELMO.DAT, KELMO.KDX, KELMO.TAG) straight from its bytes, as
// a program written elsewhere would: the data file's live slots (every slot that is not on
// the free chain) and every (key, record number) entry of an index in tree order.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e::card_files {

inline std::int32_t Int32At(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return -2;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// A length-prefixed string of at most `room` characters at the offset.
inline std::string ShortStringAt(const std::string& bytes, std::size_t at, std::size_t room) {
  if (at >= bytes.size()) return {};
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), room);
  return bytes.substr(at + 1, std::min(length, bytes.size() - at - 1));
}

struct RecordFileImage {
  std::size_t recordLength = 0;
  std::int32_t rootPage = 0;
  std::int32_t freeCount = 0;
  std::set<std::int32_t> freeSlots;
  std::map<std::int32_t, std::string> liveSlots;   // slot number -> its bytes
  bool sound = true;                               // header, size and free chain agree
  std::int32_t slots = 0;
};

inline RecordFileImage ReadRecordFile(const std::string& bytes, std::size_t recordLength) {
  RecordFileImage f;
  f.recordLength = recordLength;
  if (bytes.size() < recordLength || bytes.size() % recordLength != 0) {
    f.sound = false;
    return f;
  }
  f.slots = static_cast<std::int32_t>(bytes.size() / recordLength);
  const std::int32_t firstFree = Int32At(bytes, 0);
  f.freeCount = Int32At(bytes, 4);
  f.rootPage = Int32At(bytes, 8);
  const unsigned stored = static_cast<unsigned char>(bytes[12]) | static_cast<unsigned char>(bytes[13]) << 8;
  if (stored != recordLength) f.sound = false;
  for (std::int32_t slot = firstFree; slot != -1; slot = Int32At(bytes, static_cast<std::size_t>(slot) * recordLength)) {
    if (slot < 1 || slot >= f.slots || !f.freeSlots.insert(slot).second) {
      f.sound = false;
      break;
    }
  }
  if (static_cast<std::int32_t>(f.freeSlots.size()) != f.freeCount) f.sound = false;
  for (std::int32_t slot = 1; slot < f.slots; ++slot)
    if (!f.freeSlots.count(slot))
      f.liveSlots[slot] = bytes.substr(static_cast<std::size_t>(slot) * recordLength, recordLength);
  return f;
}

// Index entries in tree order; `sound` is false for a page out of range or a tree deeper
// than the index allows.
struct IndexImage {
  std::vector<std::pair<std::string, std::int32_t>> entries;
  bool sound = true;
};

inline constexpr std::size_t CardKeyLength = 37;
inline constexpr std::size_t IndexPageSize = (CardKeyLength + 9) * 24 + 5;   // 1109

inline void WalkIndexPage(const RecordFileImage& file, std::int32_t page, int depth, IndexImage& out) {
  if (page == 0) return;
  const auto slot = file.liveSlots.find(page);
  if (depth > 5 || slot == file.liveSlots.end()) {
    out.sound = false;
    return;
  }
  const std::string& p = slot->second;
  const int count = static_cast<unsigned char>(p[0]);
  if (count > 24) {
    out.sound = false;
    return;
  }
  WalkIndexPage(file, Int32At(p, 1), depth + 1, out);
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 5 + static_cast<std::size_t>(i) * (CardKeyLength + 9);
    out.entries.emplace_back(ShortStringAt(p, entry + 8, CardKeyLength), Int32At(p, entry));
    WalkIndexPage(file, Int32At(p, entry + 4), depth + 1, out);
  }
}

inline IndexImage ReadIndexFile(const std::string& bytes) {
  IndexImage index;
  const RecordFileImage file = ReadRecordFile(bytes, IndexPageSize);
  index.sound = file.sound;
  WalkIndexPage(file, file.rootPage, 1, index);
  return index;
}

// A card of KELMO.DAT: the fields the files must agree on.
struct StoredCard {
  std::int32_t slot = 0;
  std::string mark;
  std::string code;
  std::string name;
};

inline std::vector<StoredCard> CardsOf(const RecordFileImage& data) {
  std::vector<StoredCard> cards;
  for (const auto& [slot, bytes] : data.liveSlots)
    cards.push_back({slot, ShortStringAt(bytes, 0, 1), ShortStringAt(bytes, 2, 37), ShortStringAt(bytes, 40, 37)});
  return cards;
}

}  // namespace e2e::card_files
