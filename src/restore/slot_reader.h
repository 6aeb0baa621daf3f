#pragma once
// The damaged data file read as a plain sequence of 512-byte slots, without its header:
// a stale header is exactly what cannot be trusted.

#include <cstdint>
#include <string_view>
#include <vector>

namespace restore {

class SlotReader {
 public:
  SlotReader() = default;
  ~SlotReader();
  SlotReader(const SlotReader&) = delete;
  SlotReader& operator=(const SlotReader&) = delete;

  enum class OpenResult { Opened, Missing, InUse };
  // Opens the file for reading and takes its lock, so that no other program works on it
  // while it is being repaired.
  OpenResult open(std::string_view cp437Name);
  void close();
  // Whole slots in the file; a truncated last slot does not count.
  std::int32_t slotCount() const { return slots_; }
  // Reads the next slot into `slot` (512 bytes); false on a read error or a file that
  // shrank under us.
  bool next(std::uint8_t* slot);

 private:
  int fd_ = -1;
  std::int32_t slots_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::size_t bufferPos_ = 0, bufferFill_ = 0;
};

}  // namespace restore
