/*
 * Makes card databases as raw bytes and reads finished ones back through the storage engine. Slot
 * strings for cards and freed places are joined behind a header and written into the test's
 * directory; once the program under test has run, ReadDatabase gathers slots, keys and references
 * into one struct to compare. A stop handler is set around each test, so an engine error in the
 * test process becomes an exception.
 */
#include "restore_fixture.h"

#include <fcntl.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cardfile/btree_index.h"
#include "cardfile/little_endian.h"
#include "cardfile/page_cache.h"
#include "cardfile/record_file.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/cp437.h"

namespace restore_test {

cardfile::CardRecord MakeCard(const CardSeed& seed) {
  cardfile::CardRecord card{};
  card.Mark.assign(seed.marked ? "*" : " ");
  card.AccessCode.assign(seed.code);
  card.Name.assign("Name " + seed.code);
  card.Town.assign("12345 Irgendwo");
  return card;
}

// The slot is the record's memory image, so it fits the 512-byte grid of the data file only while
// CardRecord has that size.
std::string CardSlot(const CardSeed& seed) {
  const cardfile::CardRecord card = MakeCard(seed);
  return std::string(reinterpret_cast<const char*>(&card), sizeof card);
}

std::string FreeSlot(std::int32_t link) {
  std::string slot(512, '\0');
  cardfile::PutInt32(reinterpret_cast<std::uint8_t*>(slot.data()), link);
  return slot;
}

std::string DataFileBytes(const std::vector<std::string>& slots, std::int32_t firstFree,
                          std::int32_t freeCount) {
  std::string header(512, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(header.data());
  // Offset 0 holds the first free slot, 4 the free count and 12 the slot size; bytes 8 to 11 stay
  // zero.
  cardfile::PutInt32(h, firstFree);
  cardfile::PutInt32(h + 4, freeCount);
  cardfile::PutUint16(h + 12, 512);
  std::string bytes = header;
  for (const auto& slot : slots) bytes += slot;
  return bytes;
}

void RestoreTest::SetUp() {
  cardfile::InitPageCache();
  cardfile::SetStorageStopHandler([](int) {
    throw std::runtime_error("storage error " + std::to_string(cardfile::StorageStatus()));
  });
}

void RestoreTest::TearDown() {
  cardfile::SetStorageStopHandler(nullptr);
}

std::string RestoreTest::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void RestoreTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool RestoreTest::Exists(const std::string& name) const {
  return std::filesystem::exists(Path(name));
}

DatabaseContents RestoreTest::ReadDatabase(const std::string& base) const {
  DatabaseContents contents;
  cardfile::RecordFile data;
  cardfile::OpenRecordFile(data, platform::Utf8ToCp437(Path(base + ".DAT")), 512);
  EXPECT_TRUE(cardfile::StorageOK()) << "data file";
  // The defaults go back to the caller here, and a freeCount of -1 cannot pass for the 0 of a
  // repaired file.
  if (!cardfile::StorageOK()) return contents;
  contents.slots = cardfile::RecordFileLength(data);
  contents.freeCount = data.FreeCount;
  // Slot 0 is the header and the length counts it: three cards give length 4 and the slots 1 to 3.
  for (std::int32_t i = 1; i < contents.slots; ++i) {
    cardfile::CardRecord card{};
    cardfile::ReadRecord(data, i, &card);
    contents.slotCodes.push_back(card.AccessCode.str());
  }
  cardfile::CloseRecordFile(data);

  const auto walk = [&](const std::string& name, std::vector<std::string>& keys,
                        std::vector<std::int32_t>* refs) {
    cardfile::IndexFile index;
    cardfile::OpenIndexFile(index, platform::Utf8ToCp437(Path(name)), 37, false);
    EXPECT_TRUE(cardfile::StorageOK()) << name;
    if (!cardfile::StorageOK()) return;
    std::int32_t ref = 0;
    std::string key;
    // Relies on a newly opened index starting at its first key. Keys and refs grow together, so
    // keys[i] belongs to refs[i].
    while (cardfile::NextKey(index, ref, key)) {
      keys.push_back(key);
      if (refs) refs->push_back(ref);
    }
    cardfile::CloseIndexFile(index);
  };
  walk(base + ".KDX", contents.indexKeys, &contents.indexRefs);
  walk(base + ".TAG", contents.markKeys, nullptr);
  return contents;
}

}  // namespace restore_test
