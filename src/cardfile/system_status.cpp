/*
 * Translates errno values into status codes, first by the error itself and then, for unlisted
 * errors, by the step that failed.
 */
#include "cardfile/system_status.h"

#include <cerrno>

#include "cardfile/storage_status.h"

namespace cardfile {

std::int16_t StatusFromErrno(int error, FileStep step) {
  switch (error) {
    case 0: return 0;
    case ENOENT: return StatusNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return StatusPathNotFound;
    case EMFILE:
    case ENFILE: return StatusTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // EACCES gives 101 during a write but 5 at the other steps.
    case ETXTBSY: return step == FileStep::Write ? StatusWriteFailed : StatusAccessDenied;
    case EWOULDBLOCK: return StatusFileInUse;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return StatusWriteFailed;
    default: break;
  }
  // An unlisted error such as EIO gives 100 on reading, 101 on writing or closing and 5 on
  // opening.
  switch (step) {
    case FileStep::Read: return StatusReadFailed;
    case FileStep::Write: return StatusWriteFailed;
    case FileStep::Close: return StatusWriteFailed;
    case FileStep::Open: break;
  }
  return StatusAccessDenied;
}

}  // namespace cardfile
