#pragma once
// The storage engine's success flag and status code, shared by the record file, the index,
// the page cache and the card files, and read by their callers.
//
// Status codes (StorageStatus):
//   0          no error
//   2, 3, 5 .. file not found, path not found, access denied ... (DOS numbering; errno mapped)
//   4          too many open files
//   32         the file is in use: another program holds its lock (DOS "sharing violation")
//   100        nothing could be read: record beyond the end, truncated file, read error,
//              or a damaged structure (bad page number, bad entry count, bad free link)
//   101        nothing could be written: disk full or write error
//   1000/1001  record length above 512 / below 14
//   1002       key length above 37
//   1003       the file's stored record length differs from the expected one
//   1004       the index file's page size does not fit the key length
//   1005       too little memory for the page cache at start-up
//   1006       the index is full: an insertion would need a sixth tree level or a page
//              number above 32767; checked before anything changes, so the index stays valid

#include <cstdint>

namespace cardfile {

inline constexpr std::int16_t StatusNotFound = 2;
inline constexpr std::int16_t StatusPathNotFound = 3;
inline constexpr std::int16_t StatusTooManyFiles = 4;
inline constexpr std::int16_t StatusAccessDenied = 5;
inline constexpr std::int16_t StatusFileInUse = 32;
inline constexpr std::int16_t StatusReadFailed = 100;
inline constexpr std::int16_t StatusWriteFailed = 101;
inline constexpr std::int16_t StatusRecordTooLong = 1000;
inline constexpr std::int16_t StatusRecordTooShort = 1001;
inline constexpr std::int16_t StatusKeyTooLong = 1002;
inline constexpr std::int16_t StatusRecordLengthMismatch = 1003;
inline constexpr std::int16_t StatusPageSizeMismatch = 1004;
inline constexpr std::int16_t StatusCacheMemory = 1005;
inline constexpr std::int16_t StatusIndexFull = 1006;

struct StorageStatusState {
  bool ok = true;
  std::int16_t status = 0;
};

StorageStatusState& StorageState();

// `StorageOK`: true after a successful operation; initially true.
bool& StorageOK();
// `StorageStatus`: 0, an operating-system file error code or an engine code (above).
std::int16_t& StorageStatus();

// `CheckStorageStatus`: nothing when StorageStatus is 0, otherwise the storage error box
// (storage_error.h), which does not return.
void CheckStorageStatus();

}  // namespace cardfile
