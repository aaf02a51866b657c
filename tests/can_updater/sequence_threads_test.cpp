// The window thread's sequence and the worker; run under ThreadSanitizer by
// scripts/test (the suite name selects them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "can_updater/command_line.h"
#include "support/temp_dir.h"
#include "updater_rig.h"

namespace {

using can_test::Pattern;
using can_test::UpdaterRig;
using test_support::TempDir;

// Builds the command line for all four steps on the simulator's port, with a distinct Pattern seed
// for the firmware and for each image so that no two files match and none looks like erased 0xFF
// memory.
std::vector<std::string> Args(const UpdaterRig& rig, const TempDir& dir, std::size_t firmware_size) {
  return can_test::AllStepsArgs(rig.sim.port_path(), dir, Pattern(firmware_size, 21), Pattern(700, 22),
                                Pattern(300, 23));
}

TEST(UsbCanThreads, AutomaticSequenceHandsEveryJobToTheWorker) {
  UpdaterRig rig;
  TempDir dir;
  rig.updater.Download_Auto(can_updater::ParseCommandLine(Args(rig, dir, 500)));
  ASSERT_FALSE(rig.sink.labels.empty());
  const auto& last = rig.sink.labels.back();
  EXPECT_EQ(last[0].text, "OK");
  EXPECT_EQ(last[1].text, "OK");
  EXPECT_EQ(last[2].text, "OK");
  // Download_Auto returns only when the sequence ends, so the last labels are final, and the
  // application was started exactly once.
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
  EXPECT_TRUE(rig.updater.Shutdown());
}

TEST(UsbCanThreads, CloseDuringTheFirmwareWriteUnwindsThenJoins) {
  UpdaterRig rig;
  TempDir dir;
  // 20000 bytes take 20000 / 64 + 1 = 313 blocks, padding block included, so fewer blocks done
  // proves the write was cut short.
  constexpr int kBlocks = 20000 / 64 + 1;
  rig.sink.on_labels = [&](const can_test::UpdaterSink::Labels& labels) {
    if (labels[1].text == "Write in Progress...") {
      EXPECT_FALSE(rig.updater.Shutdown());  // refused while the sequence runs; asks it to stop
    }
  };
  rig.updater.Download_Auto(can_updater::ParseCommandLine(Args(rig, dir, 20000)));
  EXPECT_EQ(rig.sink.labels.back()[1].text, "Error");
  ASSERT_NE(rig.updater.worker(), nullptr);
  EXPECT_LT(rig.updater.worker()->BlocksDone(), kBlocks);
  EXPECT_EQ(rig.sim.GoToAppCount(), 0);  // half-written firmware is not started
  EXPECT_TRUE(rig.updater.Shutdown());
  EXPECT_EQ(rig.updater.worker(), nullptr);
}

}  // namespace
