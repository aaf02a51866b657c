// Each fixture project composes to its checked-in "bank.bin", byte for byte.
#include <gtest/gtest.h>

#include "store_project.h"

namespace {

using namespace store_test;

// One fixture project and the variant it is composed for.
struct GoldenCase {
  const char* project;
  int variant;
};
// Lets gtest show a case by its project name in failure output.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.project; }

// Each project's name also becomes the test name, so every entry must be unique.
const GoldenCase kGoldens[] = {
    {"v10_defaults", 10}, {"v10_worked_slave", 10}, {"v10_two_slaves", 10},  {"v0_modbus", 0},    {"v1_modbus_tcp", 1},
    {"v2_ethernet", 2},   {"v3_ethernet_slave", 3}, {"v4_ethernet_ip", 4},   {"v5_devicenet", 5}, {"v6_profinet", 6},
    {"v7_bacnet", 7},     {"v8_canopen", 8},        {"v9_bacnet_master", 9},
    {"v10_worked_slave_offsets", 10}, {"v10_two_slaves_offsets", 10},
};

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, ComposesTheCheckedInImage) {
  test_support::TempDir dir;
  const fs::path project = CopyProject(GetParam().project, dir);
  core::ConfigStore store = StoreFor(project, GetParam().variant);
  // Composes and writes with true as the second argument, then compares the written "bank.bin"
  // with the fixture's expected copy byte for byte.
  ASSERT_EQ(core::UpdateDeviceImages(store, true), std::nullopt);
  EXPECT_TRUE(SameBytes(ReadBytes(project / "bin" / "bank.bin"),
                        ReadBytes(FixtureProject(GetParam().project) / "expected" / "bank.bin")));
  // The offset map of variant 10 has its golden file in every project.
  const fs::path expected2 = FixtureProject(GetParam().project) / "expected" / "bank2.bin";
  // A variant-10 fixture without an expected "bank2.bin" fails here, instead of skipping the map
  // check unnoticed.
  if (GetParam().variant == 10) {
    ASSERT_TRUE(fs::exists(expected2)) << expected2;
  }
  // Projects of other variants check a "bank2.bin" only where their fixture has one.
  if (fs::exists(expected2)) {
    EXPECT_TRUE(SameBytes(ReadBytes(project / "bin" / "bank2.bin"), ReadBytes(expected2)));
  }
}

// Names each instantiated test after its project.
INSTANTIATE_TEST_SUITE_P(Projects, Golden, testing::ValuesIn(kGoldens),
                         [](const auto& info) { return std::string(info.param.project); });

// The values worked out for the variant-10 defaults and for one slave at
// address 3 under a master at 20, independent of the golden files.
TEST(Golden, WorkedValues) {
  test_support::TempDir dir;
  const fs::path project = CopyProject("v10_worked_slave", dir);
  core::ConfigStore store = StoreFor(project, 10);
  store.BuildDeviceImage();
  const std::vector<uint8_t>& image = store.g_image;
  // One slave gives 4624 bytes, 16 more than the 4608 of an image with no slaves.
  ASSERT_EQ(image.size(), 4624u);

  EXPECT_EQ(Slice(image, 0, 16), Bytes({0x20, 0xA1, 0x07, 0, 0, 0, 0, 0, 0xB0, 0x04, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 24, 4), Bytes({3, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 40, 24), Bytes({0xC0, 0xA8, 0x02, 0xCD, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0x10, 0x27, 0x00, 0x00, 0x00, 0x00, 0x14, 0x18, 0x00, 0xC2, 0x01, 0x00}));
  EXPECT_EQ(image[64], 2);
  EXPECT_EQ(Slice(image, 84, 256), std::vector<uint8_t>(256, 0xFF));
  EXPECT_EQ(Slice(image, 360, 8), Bytes({0x19, 0, 0, 0, 0x1E, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 472, 24), Bytes({0x00, 0x60, 0x05, 0, 0x00, 0xA0, 0x05, 0, 0x00, 0xE0, 0x05, 0,
                                          0x00, 0x00, 0x06, 0, 0x00, 0x20, 0x06, 0, 0x00, 0x30, 0x06, 0}));
  EXPECT_EQ(Slice(image, 2044, 4), Bytes({0x5F, 0x0D, 0x01, 0x00}));
  // The header checksum works out as 68959 = 0x00010D5F, whose bytes, low byte first, are those at
  // 2044.
  uint32_t sum = 0;
  for (std::size_t i = 0; i < 2044; ++i) sum += image[i];
  EXPECT_EQ(sum, 68959u);

  // Station entries are 20 bytes each from offset 2048, indexed by address: entry 20 belongs to
  // the master and entry 3 to the slave.
  EXPECT_EQ(Slice(image, 2048 + 20 * 20, 20), Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, 2048 + 3 * 20, 20), Bytes({0x04, 0,    0,    0,    0,    0,    0x01, 0,    0x00, 0x92,
                                                    0x06, 0x00, 0x0A, 0x92, 0x06, 0x00, 0x0D, 0x92, 0x06, 0x00}));
  // The 16 bytes after the header and station table belong to the one slave.
  EXPECT_EQ(Slice(image, 4608, 16),
            Bytes({0x09, 0x88, 0x1E, 0x0A, 0x0B, 0x12, 0x34, 0x00, 0x00, 0x0A, 0x02, 0x11, 0x21, 0x02, 0x00, 0x00}));
}

}  // namespace
