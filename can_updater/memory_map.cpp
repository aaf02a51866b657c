/*
 * Encodes the fixed records the updater exchanges with the gateway, and looks up sections in the
 * fixed table. Addresses, rates and sums are stored as little-endian 32-bit words, the protection
 * word big-endian.
 */
#include "can_updater/memory_map.h"

namespace can_updater {
namespace {

void PutLittle(uint8_t* out, uint32_t value) {
  // 0x00008000 is stored as the bytes 00 80 00 00.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLittle(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

const Section* FindSection(int number) {
  for (const Section& section : kSections) {
    // A linear search; the first section with a matching number wins.
    if (section.number == number) return &section;
  }
  return nullptr;
}

std::array<uint8_t, 12> FirmwareInfoRecord(uint32_t start, uint32_t end, uint32_t sum) {
  std::array<uint8_t, 12> record{};
  PutLittle(record.data(), start);
  PutLittle(record.data() + 4, end);
  PutLittle(record.data() + 8, sum);
  return record;
}

std::array<uint8_t, 16> EncodeProjectRecord(const ProjectRecord& record) {
  // Value-initialised, so bytes 12 to 15 stay zero.
  std::array<uint8_t, 16> bytes{};
  PutLittle(bytes.data(), record.can0_rate);
  PutLittle(bytes.data() + 4, record.can1_rate);
  PutLittle(bytes.data() + 8, record.board_id);
  return bytes;
}

ProjectRecord DecodeProjectRecord(std::span<const uint8_t, 16> bytes) {
  // The last four bytes are ignored.
  return {GetLittle(bytes.data()), GetLittle(bytes.data() + 4), GetLittle(bytes.data() + 8)};
}

std::array<uint8_t, 4> ProtectionBytes(uint32_t word) {
  // 0x12345678 gives 12 34 56 78, the reverse of the other records' order.
  return {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
          static_cast<uint8_t>(word)};
}

uint32_t ProtectionFromBytes(std::span<const uint8_t, 4> bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace can_updater
