/*
 * Stores fixed-length records in numbered slots of one locked file and reuses freed slots before
 * appending. Opening fills the descriptor and the in-memory header; adding and deleting change the
 * free chain only in that copy, and CloseRecordFile writes it back. Reads and writes of slots, the
 * header included, go through ReadRecord and WriteRecord, which need RecordLength set beforehand.
 * Failures after the open step go through Check and do not come back to the caller. Header and
 * free-link work shares the page cache's scratch buffer, so its contents do not survive a call
 * that uses it.
 */
#include "cardfile/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cardfile/little_endian.h"
#include "cardfile/page_cache.h"
#include "cardfile/storage_status.h"
#include "cardfile/system_status.h"
#include "platform/files.h"

namespace cardfile {

namespace {

// With a nonzero status this does not return, so callers need no error path after it. Zero only
// clears StorageStatus.
void Check(std::int16_t status) {
  StorageStatus() = status;
  CheckStorageStatus();
}

void CheckLength(int recordLength) {
  if (recordLength > MaxDataRecordLength) Check(StatusRecordTooLong);
  if (recordLength < HeaderSize) Check(StatusRecordTooShort);
}

// Both factors are widened before multiplying: slot 5000000 at 512 bytes starts at 2560000000,
// beyond a 32-bit int.
off_t SlotOffset(const RecordFile& f, std::int32_t n) {
  return static_cast<off_t>(n) * static_cast<off_t>(f.RecordLength);
}

}  // namespace

namespace detail {

void ResetDescriptor(RecordFile& f) {
  f.handle = -1;
  f.name.clear();
  f.FirstFree = 0;
  f.FreeCount = 0;
  f.RootPage = 0;
  f.RecordLength = 0;
  f.RecordCount = 0;
  f.headerValid = false;
}

// The handle is stored only after every step has succeeded, so a failure leaves a freshly reset
// descriptor closed. Emptying comes after the lock.
std::int16_t OpenLocked(RecordFile& f, std::string_view name, bool create) {
  f.name.assign(name.substr(0, MaxFileNameLength));
  const std::string path = platform::SystemPath(f.name);
  // Never O_TRUNC: a file another program holds must not be emptied before the lock says so.
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return StatusFromErrno(errno, FileStep::Open);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    return StatusAccessDenied;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may change errno.
    const int error = errno;
    // File systems without locks still work, unlocked.
    if (error == EWOULDBLOCK || error == EINTR) {
      ::close(fd);
      return StatusFileInUse;
    }
  }
  if (create && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return StatusFromErrno(error, FileStep::Open);
  }
  f.handle = fd;
  return 0;
}

// The header is slot 0: the free chain, the root page and the record length.
void WriteHeader(RecordFile& f) {
  std::uint8_t* scratch = ScratchBuffer();
  std::memset(scratch, 0, ScratchSize);
  PutInt32(scratch, f.FirstFree);
  PutInt32(scratch + 4, f.FreeCount);
  PutInt32(scratch + 8, f.RootPage);
  PutUint16(scratch + 12, f.RecordLength);
  WriteRecord(f, 0, scratch);
}

// RecordCount starts at 1 because the header occupies slot 0. headerValid is set last, so a failed
// header write leaves it false.
void WriteFreshHeader(RecordFile& f, int recordLength) {
  f.FirstFree = -1;
  f.FreeCount = 0;
  f.RootPage = 0;
  f.RecordLength = static_cast<std::uint16_t>(recordLength);
  f.RecordCount = 1;
  WriteHeader(f);
  f.headerValid = true;
}

void ReadHeader(RecordFile& f, int recordLength, std::int16_t mismatchCode) {
  // ReadRecord takes its transfer size and offset from this field, so it must be set before slot 0
  // is read. An empty file fails in that read with 100.
  f.RecordLength = static_cast<std::uint16_t>(recordLength);
  std::uint8_t* scratch = ScratchBuffer();
  ReadRecord(f, 0, scratch);
  f.FirstFree = GetInt32(scratch);
  f.FreeCount = GetInt32(scratch + 4);
  f.RootPage = GetInt32(scratch + 8);
  const std::uint16_t stored = GetUint16(scratch + 12);
  struct stat info {};
  if (::fstat(f.handle, &info) != 0) Check(StatusFromErrno(errno, FileStep::Read));
  // A partial slot at the end is not counted: 1050 bytes at length 100 give 10 slots.
  const off_t slots = info.st_size / recordLength;
  f.RecordCount = slots > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(slots);
  if (stored != recordLength) Check(mismatchCode);
  f.headerValid = true;
}

// With the chain 7, 3, -1 this reads slot 7, makes 3 the new FirstFree and returns 7. With an
// empty chain it only raises RecordCount; the file grows when the caller writes the slot.
std::int32_t AllocateSlot(RecordFile& f) {
  if (f.FirstFree == -1) {
    if (f.RecordCount == INT32_MAX) Check(StatusWriteFailed);
    return f.RecordCount++;
  }
  // A link to the header or below -1 can only come from a damaged file; following it
  // would overwrite the header.
  if (f.FirstFree <= 0) Check(StatusReadFailed);
  const std::int32_t n = f.FirstFree;
  std::uint8_t* scratch = ScratchBuffer();
  ReadRecord(f, n, scratch);
  f.FirstFree = GetInt32(scratch);
  f.FreeCount -= 1;
  return n;
}

}  // namespace detail

void MakeRecordFile(RecordFile& f, std::string_view name, int recordLength) {
  StorageStatus() = 0;
  detail::ResetDescriptor(f);
  const std::int16_t status = detail::OpenLocked(f, name, true);
  if (status != 0) {
    // Refused quietly; only "in use" is told apart.
    StorageStatus() = status == StatusFileInUse ? StatusFileInUse : 0;
    StorageOK() = false;
    return;
  }
  CheckLength(recordLength);
  detail::WriteFreshHeader(f, recordLength);
  StorageOK() = true;
}

void OpenRecordFile(RecordFile& f, std::string_view name, int recordLength) {
  detail::ResetDescriptor(f);
  StorageStatus() = detail::OpenLocked(f, name, false);
  StorageOK() = StorageStatus() == 0;
  if (!StorageOK()) return;
  // A refused length stops the program while headerValid is still false, so closing the file then
  // writes no header.
  CheckLength(recordLength);
  detail::ReadHeader(f, recordLength, StatusRecordLengthMismatch);
}

void CloseRecordFile(RecordFile& f) {
  if (!f.IsOpen()) return;
  if (f.headerValid) detail::WriteHeader(f);
  // The descriptor is marked closed before Check, because a failing close runs the clean-up hook,
  // and a second CloseRecordFile from there must find nothing to do.
  const int fd = f.handle;
  f.handle = -1;
  f.headerValid = false;
  Check(::close(fd) == 0 ? 0 : StatusFromErrno(errno, FileStep::Close));
}

// The record must not lie in the scratch buffer, since taking a slot off the free chain reads that
// slot into it.
void AddRecord(RecordFile& f, const void* record, std::int32_t& n) {
  n = detail::AllocateSlot(f);
  WriteRecord(f, n, record);
}

// With FirstFree 3, deleting slot 7 writes 3 into slot 7 and makes 7 the new FirstFree. The slot
// is written before the chain head changes, so a failed write leaves the head as it was.
void DeleteRecord(RecordFile& f, std::int32_t n) {
  // The header or a slot the file does not have: a number from a damaged index.
  if (n <= 0 || n >= f.RecordCount) Check(StatusReadFailed);
  std::uint8_t* scratch = ScratchBuffer();
  std::memset(scratch, 0, f.RecordLength);
  PutInt32(scratch, f.FirstFree);
  WriteRecord(f, n, scratch);
  f.FirstFree = n;
  f.FreeCount += 1;
}

void ReadRecord(RecordFile& f, std::int32_t n, void* buffer) {
  if (!f.IsOpen()) Check(StatusReadFailed);
  if (n < 0) Check(StatusReadFailed);
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  const std::size_t want = f.RecordLength;
  while (done < want) {
    // A transfer may be shorter than asked, so each round continues at offset plus done.
    const ssize_t got = ::pread(f.handle, out + done, want - done, SlotOffset(f, n) + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Check(StatusFromErrno(errno, FileStep::Read));
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  // A slot beyond the end or cut short is damage.
  if (done < want) Check(StatusReadFailed);
}

void WriteRecord(RecordFile& f, std::int32_t n, const void* record) {
  if (!f.IsOpen() || n < 0) Check(StatusWriteFailed);
  const auto* in = static_cast<const std::uint8_t*>(record);
  std::size_t done = 0;
  const std::size_t want = f.RecordLength;
  while (done < want) {
    const ssize_t put = ::pwrite(f.handle, in + done, want - done, SlotOffset(f, n) + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      Check(StatusFromErrno(errno, FileStep::Write));
    }
    // Without this stop a write that makes no progress would loop forever.
    if (put == 0) Check(StatusWriteFailed);
    done += static_cast<std::size_t>(put);
  }
  // Writing past the end lengthens the file; the count follows at once so that appended
  // slots are known before the next open.
  if (n >= f.RecordCount && n < INT32_MAX) f.RecordCount = n + 1;
}

std::int32_t RecordFileLength(const RecordFile& f) { return f.RecordCount; }

// The 1 is the header: 10 slots with 3 free hold 6 records.
std::int32_t UsedRecordCount(const RecordFile& f) { return f.RecordCount - f.FreeCount - 1; }

}  // namespace cardfile
