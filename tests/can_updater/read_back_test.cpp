/*
 * Checks how read-back file names are built and how the file is created. The timestamp joins year,
 * month, day, hour, minute, second and millisecond with no padding, so 2026, 3, 7, 9, 5, 2 and 40
 * give 20263795240. Firmware read-backs go beside the firmware as USB plus the stamp, manual ones
 * under MASTER as Sim48xxx plus the stamp, and images as folder, name, ParGen_ and the stamp, all
 * ending .b79. CreateReadBackFile only makes a new file, adding _1, _2 before the extension on a
 * clash.
 */
#include "can_updater/read_back.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadAll;
using test_support::TempDir;

TEST(CanReadBackNames, TimestampIsUnpaddedAndNamesFollowTheirRules) {
  EXPECT_EQ(can_updater::ReadBackTimestamp(2026, 3, 7, 9, 5, 2, 40), "20263795240");
  EXPECT_EQ(can_updater::ReadBackTimestamp(2026, 12, 31, 23, 59, 59, 999), "20261231235959999");
  EXPECT_EQ(can_updater::ReadBackTimestamp(2026, 1, 1, 0, 0, 0, 0), "2026110000");
  EXPECT_EQ(can_updater::FirmwareReadBackPath("/a b/MASTER/Sim48102.sim", "20263795240"),
            fs::path("/a b/MASTER/USB20263795240.b79"));
  EXPECT_EQ(can_updater::ManualFirmwareReadBackPath("/opt/upd", "1"), fs::path("/opt/upd/MASTER/Sim48xxx1.b79"));
  EXPECT_EQ(can_updater::ImageReadBackPath("/p q/bin/", "bank.bin", "20263795240"),
            fs::path("/p q/bin/bank.binParGen_20263795240.b79"));
  EXPECT_EQ(can_updater::ImageReadBackPath("/p/bin/", "bank2.bin", "7"), fs::path("/p/bin/bank2.binParGen_7.b79"));
  const std::string now = can_updater::ReadBackTimestampNow();
  // The current stamp must have at least ten characters, all digits.
  EXPECT_GE(now.size(), 10u);
  EXPECT_EQ(now.find_first_not_of("0123456789"), std::string::npos);
}

TEST(CanReadBackFile, CreatedExclusivelyWithACounterOnAClash) {
  TempDir dir;
  const auto wanted = dir.path() / "USB1.b79";
  fs::path created;
  const int first = can_updater::CreateReadBackFile(wanted, created);
  ASSERT_GE(first, 0);
  EXPECT_EQ(created, wanted);
  // The second call finds the first file and takes USB1_1.b79; both descriptors stay open until
  // the end.
  const int second = can_updater::CreateReadBackFile(wanted, created);
  ASSERT_GE(second, 0);
  EXPECT_EQ(created, dir.path() / "USB1_1.b79");
  ::close(first);
  ::close(second);
}

// A symlink at the wanted name and a dangling one at _1 both count as taken, so the file becomes
// _2. The write lands there, the victim is unchanged and the dangling link's target is never
// created.
TEST(CanReadBackFile, LinkInTheWayIsNotFollowed) {
  TempDir dir;
  const auto victim = dir.Write("victim.txt", "keep me");
  const auto wanted = dir.path() / "bank.binParGen_1.b79";
  fs::create_symlink(victim, wanted);
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "bank.binParGen_1_1.b79");  // dangling, also a clash
  fs::path created;
  const int fd = can_updater::CreateReadBackFile(wanted, created);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(created, dir.path() / "bank.binParGen_1_2.b79");
  ASSERT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
  EXPECT_EQ(ReadAll(victim), "keep me");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(CanReadBackFile, FolderThatCannotBeWrittenGivesNoFile) {
  fs::path created;
  // A folder that does not exist gives -1.
  EXPECT_EQ(can_updater::CreateReadBackFile("/nonexistent/folder/USB1.b79", created), -1);
}

}  // namespace
