// The hand-over between the window thread (this one) and the worker; run
// under ThreadSanitizer by scripts/test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "can_updater/read_back.h"
#include "rig.h"
#include "support/temp_dir.h"

namespace {

using can_test::Pattern;
using can_test::Rig;
using can_updater::JobResult;
using test_support::CanDeviceSimulator;
using test_support::TempDir;

TEST(UsbCanThreads, JobsBackToBackWithProgressReadWhileTheyRun) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("fw.sim", Pattern(400, 11));
  for (int round = 0; round < 3; ++round) {
    int dim = 0;
    ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
    int last = 0;
    while (!rig.worker->Idle()) {  // the progress timer reads any time
      const int progress = rig.worker->Progress();
      EXPECT_GE(progress, last);
      last = progress;
      (void)rig.worker->BlocksDone();
      (void)rig.worker->ErrorLastCommand();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_EQ(rig.worker->Result(), JobResult::kDone);
    EXPECT_EQ(rig.worker->Progress(), 100);
    // The next start right after the worker published idle.
    ASSERT_EQ(rig.worker->Write_Internal_Data(12, 0, 2), can_updater::kJobStarted);
    EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
    ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
    EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
    EXPECT_EQ(rig.worker->ProtectionWord(), 0x12345678u);
    EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 0, file, dir.path() / "r.b79", rig.pump, rig.sleeper, rig.sink),
              can_updater::ReadBackOutcome::kEqual);
  }
}

TEST(UsbCanThreads, DisconnectDuringAWaitDoesNotWaitItOut) {
  can_updater::Timing timing = can_test::PtyTiming();
  timing.reply_polls = 3000;  // a reply wait of a minute
  Rig rig(can_test::InBoot(), timing);
  ASSERT_TRUE(rig.Connect());
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNone);
  TempDir dir;
  const auto file = dir.Write("fw.sim", Pattern(1000, 12));
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  while (rig.sim.Commands().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  rig.worker->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(rig.worker->Result(), JobResult::kFailed);
  EXPECT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobBusy);  // no thread any more
}

TEST(UsbCanThreads, WorkerDestroyedWhileIdleOrBeforeItsPortOpened) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  rig.worker.reset();  // joined, port closed
  can_test::CountingPump pump;
  can_test::RecordingSink sink;
  can_updater::SteadySleeper sleeper;
  can_updater::Timing timing = can_test::PtyTiming();
  timing.init_pause = std::chrono::minutes(1);  // ended by the stop, not waited out
  {
    can_updater::TUSB_CAN early(std::make_unique<platform::SerialPort>(), sleeper, pump, sink, timing);
    early.Start(rig.sim.port_path());
    EXPECT_FALSE(early.PortOpened().has_value());  // still in its init pause
    EXPECT_EQ(early.Search_Slave(7), -1);           // the port is not handed over yet
  }
  EXPECT_TRUE(sink.errors.empty());
}

}  // namespace
