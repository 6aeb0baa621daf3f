/*
 * Converts between integers and byte arrays one byte at a time, lowest first, so neither the
 * alignment of the pointer nor the byte order of the processor matters.
 */
#pragma once
// Little-endian integers inside byte arrays, as every card-file structure stores them.

#include <cstdint>

namespace cardfile {

inline std::int32_t GetInt32(const std::uint8_t* p) {
  // Widened to unsigned before shifting, as a top byte of 128 or more would not fit a signed int;
  // four bytes of 255 give -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                   static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutInt32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint16_t GetUint16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline void PutUint16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace cardfile
