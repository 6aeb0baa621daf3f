#pragma once
// Record files: a disk file of fixed-length slots addressed by number, with a chain of
// freed slots reused last-in, first-out before the file grows.
//
// On disk (all integers little-endian):
//   slot n occupies bytes n * RecordLength .. (n + 1) * RecordLength - 1; the file size is a
//   whole number of slots (a truncated last slot reads as damage, status 100).
//   Slot 0, the header record:
//     offset 0  int32  FirstFree     slot freed last, -1 when the chain is empty
//     offset 4  int32  FreeCount     slots on the free chain
//     offset 8  int32  RootPage      root page of an index file (0 = empty); 0 in a data file
//     offset 12 uint16 RecordLength  length of every slot
//     offset 14 ..     zero bytes
//   A free slot starts with the int32 number of the next free slot (-1 ends the chain);
//   the rest of a freed slot is written as zeros.
//
// The header lives in memory while the file is open and reaches the disk only at creation
// and at close. RecordCount (slots including the header) is not stored: it is the file size
// div RecordLength at open and grows with each appended record.
//
// Every record operation is one positioned transfer of exactly one slot (pread/pwrite:
// the seek and the transfer in one call). Errors other than a failed open or create stop
// the program through the storage error box.
//
// While a file is open this program holds an exclusive lock on it (flock, non-blocking),
// so a second program cannot open or empty it: opening or creating a locked file fails
// softly with StorageOK false and StorageStatus 32 (StatusFileInUse), and a locked file is
// never truncated.

#include <cstdint>
#include <string>
#include <string_view>

namespace cardfile {

inline constexpr int MaxFileNameLength = 66;
inline constexpr int HeaderSize = 14;
inline constexpr int MaxDataRecordLength = 512;

struct RecordFile {
  int handle = -1;                  // open file descriptor, -1 when closed
  std::string name;                 // as passed in, cut to 66 characters
  std::int32_t FirstFree = -1;
  std::int32_t FreeCount = 0;
  std::int32_t RootPage = 0;
  std::uint16_t RecordLength = 0;
  std::int32_t RecordCount = 0;
  // The header in memory is the file's own (written fresh, or read and checked). A file
  // that stopped the program while it was being opened is closed without a header, so the
  // clean-up after the stop cannot stamp our record length onto a foreign or damaged file.
  bool headerValid = false;

  bool IsOpen() const { return handle >= 0; }
};

// `MakeRecordFile`: creates (or empties) the file with a fresh header. StorageOK false when
// the system refuses (StorageStatus 0, or 32 when another program holds the file).
// Lengths above 512 (1000) or below 14 (1001) stop the program.
void MakeRecordFile(RecordFile& f, std::string_view name, int recordLength);
// `OpenRecordFile`: opens an existing file and reads its header. StorageOK false with the
// system's code when it cannot be opened (2 missing, 5 no access, 4 too many, 32 in use).
// A stored length other than recordLength stops the program (1003).
void OpenRecordFile(RecordFile& f, std::string_view name, int recordLength);
// `CloseRecordFile`: writes the header record and closes the file (only closes a file
// whose header was never made or checked).
void CloseRecordFile(RecordFile& f);

// `AddRecord`: stores the record in the slot freed last, or appends it; n gets its number.
void AddRecord(RecordFile& f, const void* record, std::int32_t& n);
// `DeleteRecord`: puts slot n on the free chain (not checked for being in use).
void DeleteRecord(RecordFile& f, std::int32_t n);
// `ReadRecord`: one slot into buffer (RecordLength bytes).
void ReadRecord(RecordFile& f, std::int32_t n, void* buffer);
// `WriteRecord`: one slot; any number, also beyond the end, which lengthens the file.
void WriteRecord(RecordFile& f, std::int32_t n, const void* record);

// `RecordFileLength`: RecordCount, slots including the header.
std::int32_t RecordFileLength(const RecordFile& f);
// `UsedRecordCount`: RecordCount - FreeCount - 1.
std::int32_t UsedRecordCount(const RecordFile& f);

// The pieces the index file shares (it bypasses the 512-byte limit and reports its own
// length mismatch code).
namespace detail {
// Opens (create: creates or empties) and locks; returns the status (0 on success).
std::int16_t OpenLocked(RecordFile& f, std::string_view name, bool create);
void WriteFreshHeader(RecordFile& f, int recordLength);
void ReadHeader(RecordFile& f, int recordLength, std::int16_t mismatchCode);
// Takes a slot number as AddRecord does, without writing the record.
std::int32_t AllocateSlot(RecordFile& f);
void ResetDescriptor(RecordFile& f);
}  // namespace detail

}  // namespace cardfile
