/*
 * Exercises record files of fixed-length slots, where slot 0 is a header with the first free slot,
 * the free count and the record length. Tests go through the record calls and then compare the
 * object's fields with the raw bytes on disk, decoded by RawInt32. Conditions that stop the
 * program are run inside StopStatus, which hands back the stop code, while a missing or busy file
 * is expected to show only in the storage status.
 */
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "cardfile/record_file.h"
#include "cardfile/storage_error.h"
#include "cardfile/storage_status.h"
#include "platform/window_toolkit.h"
#include "index_file_reader.h"
#include "storage_fixture.h"

namespace cardfile_test {
namespace {

using namespace cardfile;

class RecordFileTest : public StorageTest {
 protected:
  // The buffer is 512 bytes whatever the file's record length, which covers the longest length the
  // tests accept.
  std::array<std::uint8_t, 512> Record(std::uint8_t fill) {
    std::array<std::uint8_t, 512> r;
    r.fill(fill);
    return r;
  }
  RecordFile f;
};

TEST_F(RecordFileTest, NewFileIsOneHeaderSlot) {
  MakeRecordFile(f, "DATA.DAT", 64);
  ASSERT_TRUE(StorageOK());
  // The length counts the header slot, the used count does not.
  EXPECT_EQ(RecordFileLength(f), 1);
  EXPECT_EQ(UsedRecordCount(f), 0);
  const std::string bytes = FileBytes(Path("DATA.DAT"));
  ASSERT_EQ(bytes.size(), 64u);
  // -1 marks an empty free chain; 0 wouldn't do, as it is the header's own slot number.
  EXPECT_EQ(RawInt32(bytes, 0), -1);
  EXPECT_EQ(RawInt32(bytes, 4), 0);
  EXPECT_EQ(RawInt32(bytes, 8), 0);
  EXPECT_EQ(bytes[12], 64);
  // The header fields take 14 bytes, so 64 - 14 = 50 zero bytes remain.
  EXPECT_EQ(bytes.substr(14), std::string(50, '\0'));
  std::int32_t n = 0;
  auto r = Record(7);
  AddRecord(f, r.data(), n);
  EXPECT_EQ(n, 1);
  CloseRecordFile(f);
}

TEST_F(RecordFileTest, FreedSlotsAreReusedLastInFirstOut) {
  MakeRecordFile(f, "DATA.DAT", 32);
  std::int32_t n = 0;
  for (int i = 1; i <= 6; ++i) {
    auto r = Record(static_cast<std::uint8_t>(i));
    AddRecord(f, r.data(), n);
    EXPECT_EQ(n, i);
  }
  // Freeing 5 and then 3 makes the chain 3, 5, -1. The next three adds therefore get 3, 5 and,
  // with the chain used up, the new slot 7.
  DeleteRecord(f, 5);
  DeleteRecord(f, 3);
  EXPECT_EQ(f.FreeCount, 2);
  EXPECT_EQ(UsedRecordCount(f), 4);
  // The freed slot holds the link to the one freed before it.
  std::array<std::uint8_t, 512> slot{};
  ReadRecord(f, 3, slot.data());
  EXPECT_EQ(RawInt32(std::string(slot.begin(), slot.begin() + 4), 0), 5);
  std::vector<std::int32_t> got;
  for (int i = 0; i < 3; ++i) {
    auto r = Record(9);
    AddRecord(f, r.data(), n);
    got.push_back(n);
  }
  EXPECT_EQ(got, (std::vector<std::int32_t>{3, 5, 7}));
  EXPECT_EQ(f.FirstFree, -1);
  CloseRecordFile(f);
}

TEST_F(RecordFileTest, HeaderReachesTheDiskOnlyAtCloseAndSurvivesReopen) {
  MakeRecordFile(f, "DATA.DAT", 32);
  std::int32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    auto r = Record(1);
    AddRecord(f, r.data(), n);
  }
  DeleteRecord(f, 2);
  const std::string before = FileBytes(Path("DATA.DAT")).substr(0, 32);
  // In memory the first free slot is already 2, so the -1 on disk shows that the header is still
  // the one written at creation.
  EXPECT_EQ(RawInt32(before, 0), -1) << "adding and deleting never rewrite slot 0";
  CloseRecordFile(f);
  // Rubbish in the header tail is cleared by the next close.
  std::string bytes = FileBytes(Path("DATA.DAT"));
  // Byte 20 lies in the unused tail, which runs from 14 to 31, so the file must still open
  // normally.
  bytes[20] = 'x';
  WriteFileBytes(Path("DATA.DAT"), bytes);
  OpenRecordFile(f, "DATA.DAT", 32);
  ASSERT_TRUE(StorageOK());
  EXPECT_EQ(f.FirstFree, 2);
  EXPECT_EQ(f.FreeCount, 1);
  // Four records plus the header; the deleted one still occupies its slot.
  EXPECT_EQ(f.RecordCount, 5);
  CloseRecordFile(f);
  bytes = FileBytes(Path("DATA.DAT"));
  EXPECT_EQ(bytes.substr(14, 18), std::string(18, '\0'));
}

TEST_F(RecordFileTest, MissingFileFailsQuietly) {
  OpenRecordFile(f, "NONE.DAT", 512);
  EXPECT_FALSE(StorageOK());
  EXPECT_EQ(StorageStatus(), 2);
  EXPECT_FALSE(f.IsOpen());
  // Quiet means neither a beep nor an open window, only the status.
  EXPECT_EQ(term().beeps(), 0);
  EXPECT_EQ(platform::OpenWindowCount(), 0);
}

// One condition that must stop the program: the body provokes it on a fresh RecordFile, and status
// is the code expected from StopStatus.
struct FatalCase {
  const char* what;
  std::function<void(RecordFile&, StorageTest&)> body;
  int status;
};

TEST_F(RecordFileTest, FatalConditionsStopWithTheirCode) {
  const std::vector<FatalCase> cases = {
      {"length 13", [](RecordFile& f, StorageTest&) { MakeRecordFile(f, "A.DAT", 13); }, 1001},
      {"length 513", [](RecordFile& f, StorageTest&) { MakeRecordFile(f, "B.DAT", 513); }, 1000},
      {"stored length differs",
       [](RecordFile& f, StorageTest&) {
         MakeRecordFile(f, "C.DAT", 512);
         CloseRecordFile(f);
         OpenRecordFile(f, "C.DAT", 500);
       },
       1003},
      {"reading one past the last slot",
       [](RecordFile& f, StorageTest&) {
         MakeRecordFile(f, "D.DAT", 20);
         std::array<std::uint8_t, 20> r{};
         std::int32_t n = 0;
         AddRecord(f, r.data(), n);
         // With one record the length is 2 and the valid slots are 0 and 1, so the length itself
         // is the first number out of range.
         ReadRecord(f, RecordFileLength(f), r.data());
       },
       100},
      {"zero-length file",
       [](RecordFile& f, StorageTest& t) {
         t.WriteFileBytes(t.Path("E.DAT"), "");
         OpenRecordFile(f, "E.DAT", 512);
       },
       100},
      {"truncated last slot",
       [](RecordFile& f, StorageTest& t) {
         // Thirty bytes hold a header and half a slot. Byte 12 is set to 20 so that the stored
         // length matches and the failure comes from reading slot 1, not from the length check.
         t.WriteFileBytes(t.Path("F.DAT"), std::string(20 + 10, '\0').replace(12, 1, 1, char(20)));
         OpenRecordFile(f, "F.DAT", 20);
         std::array<std::uint8_t, 20> r{};
         ReadRecord(f, 1, r.data());
       },
       100},
      {"free link into the header",
       [](RecordFile& f, StorageTest&) {
         MakeRecordFile(f, "G.DAT", 20);
         // Forces the link in memory, so that AddRecord would hand out the header slot if it
         // didn't check.
         f.FirstFree = 0;
         std::array<std::uint8_t, 20> r{};
         std::int32_t n = 0;
         AddRecord(f, r.data(), n);
       },
       100},
      {"deleting the header slot",
       [](RecordFile& f, StorageTest&) {
         MakeRecordFile(f, "H.DAT", 20);
         DeleteRecord(f, 0);
       },
       100},
  };
  for (const auto& c : cases) {
    RecordFile file;
    EXPECT_EQ(StopStatus([&] { c.body(file, *this); }), c.status) << c.what;
    // A stop can leave the file open, so the descriptor is released directly, without going
    // through CloseRecordFile.
    if (file.IsOpen()) ::close(file.handle);
    // Without this the status of one case would carry over into the next.
    ResetStorageErrors();
  }
}

TEST_F(RecordFileTest, BoundaryLengthsAreAccepted) {
  // 14 is exactly the size of the header fields, 4 + 4 + 4 + 2. Its neighbour 13 and the 513 above
  // the upper limit are among the fatal cases.
  for (int length : {14, 512}) {
    RecordFile file;
    MakeRecordFile(file, "L" + std::to_string(length), length);
    EXPECT_TRUE(StorageOK()) << length;
    CloseRecordFile(file);
    EXPECT_EQ(FileSize(Path("L" + std::to_string(length))), length);
  }
}

TEST_F(RecordFileTest, WritingPastTheEndIsNeverOverwrittenByAnAppend) {
  MakeRecordFile(f, "DATA.DAT", 16);
  auto far = Record(0xAA);
  // Only slot 0 exists so far, so this write skips slots 1 and 2. The append must then go to 4,
  // behind the highest slot written, and not into the gap.
  WriteRecord(f, 3, far.data());
  std::int32_t n = 0;
  auto r = Record(1);
  AddRecord(f, r.data(), n);
  EXPECT_EQ(n, 4);
  std::array<std::uint8_t, 512> back{};
  ReadRecord(f, 3, back.data());
  EXPECT_EQ(back[0], 0xAA);
  CloseRecordFile(f);
  OpenRecordFile(f, "DATA.DAT", 16);
  // Slots 0 to 4, counted again from the file after reopening.
  EXPECT_EQ(RecordFileLength(f), 5);
  CloseRecordFile(f);
}

TEST_F(RecordFileTest, AFileInUseIsNeitherOpenedNorEmptied) {
  MakeRecordFile(f, "DATA.DAT", 16);
  std::int32_t n = 0;
  auto r = Record(1);
  AddRecord(f, r.data(), n);
  const std::int64_t size = FileSize(Path("DATA.DAT"));
  RecordFile other;
  OpenRecordFile(other, "DATA.DAT", 16);
  EXPECT_FALSE(StorageOK());
  EXPECT_EQ(StorageStatus(), StatusFileInUse);
  // Creating a file normally empties it, so the refusal has to come before anything is cut off;
  // the unchanged size below shows that.
  MakeRecordFile(other, "DATA.DAT", 16);
  EXPECT_FALSE(StorageOK());
  EXPECT_EQ(StorageStatus(), StatusFileInUse);
  EXPECT_EQ(FileSize(Path("DATA.DAT")), size);
  CloseRecordFile(f);
  // The same object can open the file once the first holder has closed it, so the earlier refusals
  // must leave it usable.
  OpenRecordFile(other, "DATA.DAT", 16);
  EXPECT_TRUE(StorageOK());
  CloseRecordFile(other);
}

TEST_F(RecordFileTest, NamesAreFoundWhateverTheirCase) {
  MakeRecordFile(f, "kelmo.dat", 16);
  CloseRecordFile(f);
  // The file was created under a lower-case name, so on a case-sensitive file system opening it
  // needs a search that ignores case.
  OpenRecordFile(f, "KELMO.DAT", 16);
  EXPECT_TRUE(StorageOK());
  CloseRecordFile(f);
}

}  // namespace
}  // namespace cardfile_test
