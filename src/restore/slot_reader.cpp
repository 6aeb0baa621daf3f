#include "restore/slot_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/files.h"

namespace restore {
namespace {

constexpr std::size_t SlotSize = 512;

// Slots are read in batches; one system call per slot would dominate a large repair.
constexpr std::size_t BatchSlots = 128;

}  // namespace

SlotReader::~SlotReader() { close(); }

SlotReader::OpenResult SlotReader::open(std::string_view cp437Name) {
  close();
  const std::string path = platform::SystemPath(cp437Name);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return OpenResult::Missing;
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    close();
    return OpenResult::Missing;
  }
  // Tavrin locks the card files while they are open; file systems without locks go on.
  if (flock(fd_, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close();
    return OpenResult::InUse;
  }
  const auto whole = static_cast<std::uint64_t>(info.st_size) / SlotSize;
  // Slot numbers are signed 32-bit; a larger file is cut to what they can count.
  slots_ = static_cast<std::int32_t>(
      std::min<std::uint64_t>(whole, std::numeric_limits<std::int32_t>::max()));
  buffer_.assign(BatchSlots * SlotSize, 0);
  bufferPos_ = bufferFill_ = 0;
  return OpenResult::Opened;
}

void SlotReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  slots_ = 0;
  bufferPos_ = bufferFill_ = 0;
}

bool SlotReader::next(std::uint8_t* slot) {
  if (fd_ < 0) return false;
  if (bufferFill_ - bufferPos_ < SlotSize) {
    // Keep a partial slot of the last batch and fill up behind it.
    const std::size_t rest = bufferFill_ - bufferPos_;
    std::memmove(buffer_.data(), buffer_.data() + bufferPos_, rest);
    bufferPos_ = 0;
    bufferFill_ = rest;
    while (bufferFill_ < SlotSize) {
      const ssize_t got = ::read(fd_, buffer_.data() + bufferFill_, buffer_.size() - bufferFill_);
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (got == 0) return false;
      bufferFill_ += static_cast<std::size_t>(got);
    }
  }
  std::memcpy(slot, buffer_.data() + bufferPos_, SlotSize);
  bufferPos_ += SlotSize;
  return true;
}

}  // namespace restore
