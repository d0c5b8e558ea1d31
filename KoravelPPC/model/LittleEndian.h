// Field-by-field reading and writing of little-endian records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace le {

// Shifting the value instead of copying its memory gives the same bytes on any host; the cast
// keeps the low eight bits.
inline void Put16(std::uint8_t* to, std::uint16_t value) {
  to[0] = static_cast<std::uint8_t>(value);
  to[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(std::uint8_t* to, std::uint32_t value) {
  // 0x12345678 is written as 78 56 34 12.
  for (int i = 0; i < 4; ++i) to[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void Put64(std::uint8_t* to, std::uint64_t value) {
  Put32(to, static_cast<std::uint32_t>(value));
  Put32(to + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void PutInt64(std::uint8_t* to, std::int64_t value) {
  // The conversion is modulo 2^64, so a negative value keeps its two's complement bits.
  Put64(to, static_cast<std::uint64_t>(value));
}

inline std::uint16_t Get16(const std::uint8_t* from) {
  // Both bytes are promoted to int before the shift, so the high one is not lost.
  return static_cast<std::uint16_t>(from[0] | (from[1] << 8));
}

inline std::uint32_t Get32(const std::uint8_t* from) {
  // Each byte is widened to unsigned first; as an int, a top byte of 0x80 or more would be shifted
  // into the sign bit.
  return static_cast<std::uint32_t>(from[0]) | (static_cast<std::uint32_t>(from[1]) << 8) |
         (static_cast<std::uint32_t>(from[2]) << 16) | (static_cast<std::uint32_t>(from[3]) << 24);
}

inline std::uint64_t Get64(const std::uint8_t* from) {
  return static_cast<std::uint64_t>(Get32(from)) | (static_cast<std::uint64_t>(Get32(from + 4)) << 32);
}

inline std::int64_t GetInt64(const std::uint8_t* from) {
  return static_cast<std::int64_t>(Get64(from));
}

inline void PutInt32(std::uint8_t* to, std::int32_t value) {
  Put32(to, static_cast<std::uint32_t>(value));
}

inline std::int32_t GetInt32(const std::uint8_t* from) {
  // Undoes PutInt32: 0xFFFFFFF4 comes back as -12.
  return static_cast<std::int32_t>(Get32(from));
}

}  // namespace le
