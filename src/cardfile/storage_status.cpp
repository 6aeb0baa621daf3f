/*
 * Keeps one shared success flag and status code, and turns a nonzero status into a stop through
 * StorageError.
 */
#include "cardfile/storage_status.h"

#include "cardfile/storage_error.h"

namespace cardfile {

StorageStatusState& StorageState() {
  static StorageStatusState state;
  return state;
}

bool& StorageOK() { return StorageState().ok; }
std::int16_t& StorageStatus() { return StorageState().status; }

void CheckStorageStatus() {
  if (StorageState().status != 0) StorageError();
}

}  // namespace cardfile
