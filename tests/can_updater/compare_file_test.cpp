/*
 * Checks Confronta_File, which compares a written file with its read-back copy. Whatever the
 * outcome, the read-back is deleted and the written file is left unchanged.
 */
#include "can_updater/compare_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using test_support::ReadAll;
using test_support::TempDir;

// 450 bytes of the pattern i * 7 + 3, truncated to char, so each position has a known value.
std::string Written() {
  std::string bytes(450, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// Flips bit 0x40 of the byte at the given position, so exactly that one byte differs.
std::string Flip(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
  return bytes;
}

struct CompareCase {
  const char* name;
  std::string read_back;  // what the read-back file holds
  bool exists;
  bool equal;
};

// Trailing zero bytes past the written length still count as equal, here 450 + 62 = 512 bytes. One
// missing byte, an empty file or no file at all does not. Differences are probed at both ends and
// on either side of position 200.
const CompareCase kCompareCases[] = {
    {"Equal", Written(), true, true},
    {"PaddedReadBack", Written() + std::string(62, '\0'), true, true},
    {"DiffersAt0", Flip(Written(), 0), true, false},
    {"DiffersAt199", Flip(Written(), 199), true, false},
    {"DiffersAt200", Flip(Written(), 200), true, false},
    {"DiffersAt449", Flip(Written(), 449), true, false},
    {"ShorterByOne", Written().substr(0, 449), true, false},
    {"Empty", "", true, false},
    {"Missing", "", false, false},
};

class CanCompareFile : public testing::TestWithParam<CompareCase> {};

TEST_P(CanCompareFile, ComparesAndAlwaysDeletesTheReadBack) {
  const CompareCase& c = GetParam();
  TempDir dir;
  const auto written = dir.Write("fw.sim", Written());
  const auto read_back = dir.path() / "USB1.b79";
  if (c.exists) dir.Write("USB1.b79", c.read_back);
  EXPECT_EQ(can_updater::Confronta_File(written, read_back), c.equal);
  // The read-back is gone after every case, including the one where it never existed.
  EXPECT_FALSE(std::filesystem::exists(read_back));
  EXPECT_EQ(ReadAll(written), Written());
}

INSTANTIATE_TEST_SUITE_P(Table, CanCompareFile, testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty written file matches a read-back of 64 zero bytes. A missing written file fails, yet
// the read-back is still removed.
TEST(CanCompareFileEdges, EmptyWrittenFileEqualsAnyReadBackAndMissingOneDiffers) {
  TempDir dir;
  const auto empty = dir.Write("empty.bin", "");
  const auto read_back = dir.Write("r.b79", std::string(64, '\0'));
  EXPECT_TRUE(can_updater::Confronta_File(empty, read_back));
  const auto other = dir.Write("r2.b79", "x");
  EXPECT_FALSE(can_updater::Confronta_File(dir.path() / "missing.bin", other));
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
