// Little-endian numbers into an image buffer at a fixed offset; the caller's
// layout keeps every offset inside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

inline void Put16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

inline void Put32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutBytes(std::vector<uint8_t>& bytes, std::size_t offset, std::span<const uint8_t> values) {
  for (std::size_t i = 0; i < values.size(); ++i) bytes.at(offset + i) = values[i];
}

}  // namespace core
