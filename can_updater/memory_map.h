// The gateway's memory as the boot loader shows it (memory type 0), the
// block rule for files, and the records the updater writes and reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace can_updater {

inline constexpr uint32_t kFirmwareAddress = 0x008000;
inline constexpr uint32_t kBank2Address = 0x050000;
inline constexpr uint32_t kSection3Address = 0x058000;
inline constexpr uint32_t kBankAddress = 0x068000;  // its first 16 bytes: the project parameter record
inline constexpr uint32_t kProtectionAddress = 0x078000;
inline constexpr uint32_t kMacAddress = 0x078004;
inline constexpr uint32_t kFirmwareInfoAddress = 0x078100;

inline constexpr uint32_t kBlockBytes = 64;

// A section of the block jobs; end is where the next region begins.
struct Section {
  int number;
  uint32_t address;
  uint32_t end;
};
inline constexpr std::array<Section, 4> kSections = {{
    {0, kFirmwareAddress, kBank2Address},
    {1, kBankAddress, kProtectionAddress},
    {2, kBank2Address, kSection3Address},
    {3, kSection3Address, kBankAddress},
}};

const Section* FindSection(int number);  // nullptr: no such section

// A file of size bytes travels in size / 64 + 1 blocks: one more zero block
// after the last full one.
inline uint32_t BlockCount(uint32_t size) { return size / kBlockBytes + 1; }

// The largest file whose blocks stay inside the section.
inline uint32_t MaxFileBytes(const Section& section) {
  return (section.end - section.address) / kBlockBytes * kBlockBytes - 1;
}

// First address, end address (first + file length) and byte sum, each
// 32-bit with the least significant byte first.
std::array<uint8_t, 12> FirmwareInfoRecord(uint32_t start, uint32_t end, uint32_t sum);

struct ProjectRecord {
  uint32_t can0_rate;
  uint32_t can1_rate;
  uint32_t board_id;
};
// CAN 0 rate, CAN 1 rate, board identifier (least significant byte first), 0.
std::array<uint8_t, 16> EncodeProjectRecord(const ProjectRecord& record);
ProjectRecord DecodeProjectRecord(std::span<const uint8_t, 16> bytes);

// The protection word is stored most significant byte first.
std::array<uint8_t, 4> ProtectionBytes(uint32_t word);
uint32_t ProtectionFromBytes(std::span<const uint8_t, 4> bytes);

}  // namespace can_updater
