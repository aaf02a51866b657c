/*
 * Checks the memory map: each numbered section's start address, the largest file that fits in it,
 * the rule that turns a byte count into blocks, and how the firmware-info, project and protection
 * records are laid out in bytes. Because the block rule always adds one block after the last full
 * one, the largest file is one byte short of filling its section.
 */
#include "can_updater/memory_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace can_updater;

// One row per section number: its start address and the largest file size it takes.
struct SectionCase {
  int number;
  uint32_t address;
  uint32_t max_bytes;
};

const SectionCase kSectionCases[] = {
    {0, 0x008000, 294911},
    {1, 0x068000, 65535},
    {2, 0x050000, 32767},
    {3, 0x058000, 65535},
};

class CanMemoryMap : public testing::TestWithParam<SectionCase> {};

TEST_P(CanMemoryMap, LongestFileStaysInsideItsSection) {
  const SectionCase& c = GetParam();
  const Section* section = FindSection(c.number);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->address, c.address);
  EXPECT_EQ(MaxFileBytes(*section), c.max_bytes);
  // Its last block ends exactly where the next region begins; one byte more
  // would write a block into it.
  EXPECT_EQ(c.address + BlockCount(c.max_bytes) * kBlockBytes, section->end);
  // For section 1, 65535 bytes give 1024 blocks of 64, and 0x068000 + 0x10000 = 0x078000 is its
  // end; 65536 bytes would give 1025 blocks.
  EXPECT_GT(c.address + BlockCount(c.max_bytes + 1) * kBlockBytes, section->end);
}

INSTANTIATE_TEST_SUITE_P(Table, CanMemoryMap, testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return "Section" + std::to_string(info.param.number); });

TEST(CanMemoryMapRules, UnknownSectionIsNotFound) {
  EXPECT_EQ(FindSection(4), nullptr);
  EXPECT_EQ(FindSection(-1), nullptr);
}

// BlockCount is the number of whole 64-byte blocks plus one. So 0 and 63 give 1, 64 gives 2, 128
// gives 3, and 65535 gives 1023 + 1 = 1024.
TEST(CanMemoryMapRules, BlockRuleAddsAZeroBlockAfterTheLastFullOne) {
  for (const auto& [size, blocks] : {std::pair{0u, 1u}, {1u, 1u}, {63u, 1u}, {64u, 2u}, {100u, 2u}, {128u, 3u},
                                     {65535u, 1024u}}) {
    EXPECT_EQ(BlockCount(size), blocks) << size;
  }
}

// Each 32-bit field of the firmware-info record goes least significant byte first, so 0x01234567
// becomes 67 45 23 01. The project record round-trips through decode, and the protection word is
// most significant byte first both ways.
TEST(CanMemoryMapRules, RecordsLeastSignificantByteFirstProtectionMostFirst) {
  EXPECT_EQ(FirmwareInfoRecord(0x008000, 0x048000, 0x01234567),
            (std::array<uint8_t, 12>{0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x04, 0x00, 0x67, 0x45, 0x23, 0x01}));
  const auto project = EncodeProjectRecord({250000, 125000, 0x1A});
  EXPECT_EQ(project, (std::array<uint8_t, 16>{0x90, 0xD0, 0x03, 0x00, 0x48, 0xE8, 0x01, 0x00, 0x1A, 0, 0, 0, 0,
                                              0, 0, 0}));
  const ProjectRecord back = DecodeProjectRecord(project);
  EXPECT_EQ(back.can0_rate, 250000u);
  EXPECT_EQ(back.can1_rate, 125000u);
  EXPECT_EQ(back.board_id, 0x1Au);
  EXPECT_EQ(ProtectionBytes(0x12345678), (std::array<uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
  const std::array<uint8_t, 4> stored{0xA1, 0xB2, 0xC3, 0xD4};
  EXPECT_EQ(ProtectionFromBytes(stored), 0xA1B2C3D4u);
}

}  // namespace
