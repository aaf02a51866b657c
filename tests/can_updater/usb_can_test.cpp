/*
 * Drives the TUSB_CAN worker through the device simulator on a pseudo-terminal. Each test builds a
 * Rig and connects, starts a job, waits for it with WaitBlock or WaitSingle, and then checks the
 * job result against the simulator's memory and command log. The cases cover the progress formula,
 * block padding and the file-write record, every CAN rate index, and retries after refused,
 * garbled or unanswered frames. They also cover hang-up, a port that fails to open, section size
 * limits, refused and busy starts, single reads, internal writes, and one run at unscaled timing.
 */
#include "can_updater/usb_can.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "can_updater/memory_map.h"
#include "can_updater/read_back.h"
#include "rig.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using can_test::Bytes;
using can_test::CommandsAt;
using can_test::InBoot;
using can_test::Pattern;
using can_test::Rig;
using can_updater::JobResult;
using can_updater::ReadBackOutcome;
using can_updater::TUSB_CAN;
using test_support::CanDeviceSimulator;
using test_support::TempDir;

// Each char is summed as unsigned, so bytes 0x80 to 0xFF add 128 to 255 rather than negative
// values; the result must match the worker's record sum.
uint32_t Sum(const std::string& bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), 0u,
                         [](uint32_t sum, char c) { return sum + static_cast<unsigned char>(c); });
}

// Whether this process still holds a descriptor of the file.
bool HeldOpen(const fs::path& file) {
  // Each /proc/self/fd entry is a link to what the descriptor refers to. A link that fails to read
  // yields an empty path and never matches.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == file) return true;
  }
  return false;
}

// Lists only the folder's top level, sorted, so tests can assert that no read-back file was left
// next to the sources.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Worked cases: 0x8080 in 0x8000..0x8100 is 0x80 of 0x100, giving 50. First equal to end gives 0,
// current past end is capped at 100, and current below first gives 0. The near-2^32 case is
// 0xFFFFFFE0 of 0xFFFFFFEF, just under one, so it truncates to 99 and must not overflow 32 bits on
// the way.
TEST(UsbCanProgress, PercentOfTheJob) {
  struct Case {
    uint32_t current, first, end;
    int percent;
  };
  const Case cases[] = {
      {0x8000, 0x8000, 0x8100, 0},            // not started
      {0x8040, 0x8000, 0x8000, 0},            // empty file
      {0x8080, 0x8000, 0x8100, 50},           // halfway
      {0x8140, 0x8000, 0x8100, 100},          // the padding block goes past the end
      {0xFFFFFFF0, 0x10, 0xFFFFFFFF, 99},     // no overflow near 2^32
      {0x10, 0x20, 0x30, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(can_updater::ProgressPercent(c.current, c.first, c.end), c.percent);
}

TEST(UsbCanTransfer, FileSizesFollowTheBlockRuleAndTheRecord) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  // The block count is size / 64 + 1, so 0 and 63 take 1 block, 64 and 100 take 2, and 128 takes
  // 3. A file that fills whole blocks still gets an all-zero padding block.
  for (const uint32_t size : {0u, 1u, 63u, 64u, 100u, 128u}) {
    SCOPED_TRACE(size);
    // Memory is preset to 0xEE so that the zero padding and the first byte past the last block
    // differ from both the data and the simulator's 0xFF.
    rig.sim.SetMemory(0x008000, std::vector<uint8_t>(256, 0xEE));
    const std::string bytes = Pattern(size, size + 1);
    const auto file = dir.Write("fw" + std::to_string(size) + ".sim", bytes);
    // Starting dim at -1 proves the start call stores the file size in it.
    int dim = -1;
    ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
    EXPECT_EQ(dim, static_cast<int>(size));
    EXPECT_EQ(rig.WaitBlock(), JobResult::kDone);
    const uint32_t blocks = size / 64 + 1;
    EXPECT_EQ(rig.worker->BlocksDone(), static_cast<int>(blocks));
    std::vector<uint8_t> expected = Bytes(bytes);
    expected.resize(64 * blocks, 0);
    EXPECT_EQ(rig.sim.Memory(0x008000, 64 * blocks), expected);
    EXPECT_EQ(rig.sim.Memory(0x008000 + 64 * blocks, 1), std::vector<uint8_t>{0xEE});  // nothing beyond
    const auto record = rig.worker->LastFileWrite();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->start, 0x008000u);
    EXPECT_EQ(record->end, 0x008000u + size);  // the padding not counted
    EXPECT_EQ(record->sum, Sum(bytes));

    // This internal write must leave FirmwareInfoRecord(start, start + size, sum), all 12 bytes of
    // it, at kFirmwareInfoAddress, built from the record of the file write just before it.
    ASSERT_EQ(rig.worker->Write_Internal_Data(12, 0, 2), can_updater::kJobStarted);
    EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
    const auto info = can_updater::FirmwareInfoRecord(0x008000, 0x008000 + size, Sum(bytes));
    EXPECT_EQ(rig.sim.Memory(can_updater::kFirmwareInfoAddress, 12), std::vector<uint8_t>(info.begin(), info.end()));
  }
}

// Firmware and both images written, read back and compared after boot entry
// at each CAN rate index (0: the search finds the device at 125 kbit/s).
class UsbCanEveryRate : public testing::TestWithParam<int> {};

TEST_P(UsbCanEveryRate, WritesReadsBackAndCompares) {
  const int index = GetParam();
  test_support::CanSimOptions options;
  // Index 0 leaves the device at index 7's rate, and the search started with 0 must return 7.
  options.device_rate = can_updater::CanRateOfIndex(index == 0 ? 7 : index).value();
  options.echo_closing = index % 2 == 1;  // the adapter's own frame among the replies
  Rig rig(options);
  ASSERT_TRUE(rig.Connect());
  ASSERT_EQ(rig.worker->Search_Slave(index), index == 0 ? 7 : index);
  // Clearing the log limits the later serial-rate and command checks to traffic after the search.
  rig.sim.ClearLog();

  TempDir dir;
  const auto firmware = dir.Write("MASTER/Sim48102.sim", Pattern(100, 7));
  const auto bank = dir.Write("bin/bank.bin", Pattern(40, 8));
  const auto bank2 = dir.Write("bin/bank2.bin", Pattern(70, 9));
  const std::string prefix = (dir.path() / "bin").string() + "/";
  // One stamp serves all three read-back paths.
  const std::string stamp = can_updater::ReadBackTimestampNow();
  struct Step {
    uint8_t section;
    fs::path file;
    fs::path read_back;
    uint32_t address;
  };
  // Sections 0, 1 and 2 land at 0x008000, 0x068000 and 0x050000, which the memory check at the end
  // of each step confirms.
  const Step steps[] = {
      {0, firmware, can_updater::FirmwareReadBackPath(firmware, stamp), 0x008000},
      {1, bank, can_updater::ImageReadBackPath(prefix, "bank.bin", stamp), 0x068000},
      {2, bank2, can_updater::ImageReadBackPath(prefix, "bank2.bin", stamp), 0x050000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.file.filename().string());
    int dim = 0;
    ASSERT_EQ(rig.worker->write_mem_prg(step.section, dim, step.file), can_updater::kJobStarted);
    ASSERT_EQ(rig.WaitBlock(), JobResult::kDone);
    // Only the firmware gets its info record written before it is read back.
    if (step.section == 0) {
      ASSERT_EQ(rig.worker->Write_Internal_Data(12, 0, 2), can_updater::kJobStarted);
      ASSERT_EQ(rig.WaitSingle(), JobResult::kDone);
    }
    // The callback counts starts of the read job; exactly one means ReadBackStep needed no second
    // start.
    int started = 0;
    EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, step.section, step.file, step.read_back, rig.pump, rig.sleeper,
                                        rig.sink, [&] { ++started; }),
              ReadBackOutcome::kEqual);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(rig.sim.Memory(step.address, static_cast<std::size_t>(dim)), Bytes(test_support::ReadAll(step.file)));
  }
  // After equal compares, no read-back file remains beside the sources in either folder.
  EXPECT_EQ(FilesIn(dir.path() / "bin"), (std::vector<std::string>{"bank.bin", "bank2.bin"}));
  EXPECT_EQ(FilesIn(dir.path() / "MASTER"), std::vector<std::string>{"Sim48102.sim"});

  EXPECT_TRUE(rig.worker->GO_TO_APP());
  EXPECT_FALSE(rig.sim.InBoot());
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
  // The serial rate chosen at boot entry held for every line after it.
  const uint32_t baud = index == 1 || index == 2 ? 19200 : 3000000;
  for (const auto& line : rig.sim.Lines()) ASSERT_EQ(line.serial_rate, baud) << line.text;
  EXPECT_TRUE(rig.sink.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Indexes, UsbCanEveryRate, testing::Range(0, 12),
                         [](const auto& info) { return "Index" + std::to_string(info.param); });

// The simulator refuses the second block, at 0x008040, once. The worker must resend the identical
// command, send the first block only once, and keep the sum equal to the file's plain sum, so the
// retried block is not added twice.
TEST(UsbCanFaults, RefusedBlockIsSentAgainUnchangedAndSummedOnce) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const std::string bytes = Pattern(100, 3);
  const auto file = dir.Write("fw.sim", bytes);
  rig.sim.RefuseWriteOnce(0x008040);
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kDone);
  const auto sent = CommandsAt(rig.sim, "02", 0x008040);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_EQ(CommandsAt(rig.sim, "02", 0x008000).size(), 1u);
  EXPECT_EQ(rig.worker->LastFileWrite()->sum, Sum(bytes));
  std::vector<uint8_t> expected = Bytes(bytes);
  expected.resize(128, 0);
  EXPECT_EQ(rig.sim.Memory(0x008000, 128), expected);
}

// A garbled read of the second block is read again, two code 03 commands, and still compares
// equal. CorruptReads keeps that block's reads wrong, so the compare differs. Neither read-back
// file is kept.
TEST(UsbCanFaults, GarbledReadIsReadAgainAndCorruptedReadBackDiffers) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("bank.bin", Pattern(100, 4));
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(1, dim, file), can_updater::kJobStarted);
  ASSERT_EQ(rig.WaitBlock(), JobResult::kDone);

  rig.sim.GarbleReadOnce(0x068040);
  EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 1, file, dir.path() / "a.b79", rig.pump, rig.sleeper, rig.sink),
            ReadBackOutcome::kEqual);
  EXPECT_EQ(CommandsAt(rig.sim, "03", 0x068040).size(), 2u);

  rig.sim.CorruptReads(0x068040);
  EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 1, file, dir.path() / "b.b79", rig.pump, rig.sleeper, rig.sink),
            ReadBackOutcome::kDifferent);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"bank.bin"});
}

TEST(UsbCanFaults, NoAnswerGivesUpAfterFiveTriesWithTheFileClosed) {
  Rig rig(InBoot(), can_test::NoAnswerTiming());  // ten reply waits run out here
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("fw.sim", Pattern(300, 5));
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNone);
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  // The file is open while the job runs and must be closed once it fails.
  EXPECT_TRUE(HeldOpen(file));
  EXPECT_EQ(rig.WaitBlock(), JobResult::kFailed);
  EXPECT_TRUE(rig.worker->ErrorLastCommand());
  EXPECT_FALSE(HeldOpen(file));
  // Five tries of the first block, each ending in a reply wait of five polls.
  EXPECT_EQ(CommandsAt(rig.sim, "02", 0x008000).size(), 5u);
  // Frame count snapshot: 20 ms later it must not have grown.
  const int frames = rig.sim.FramesSent();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(rig.sim.FramesSent(), frames);  // nothing more after giving up
  EXPECT_EQ(rig.sim.Memory(0x008000, 1), std::vector<uint8_t>{0xFF});

  // A read-back whose job gives up leaves no file behind.
  EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 0, file, dir.path() / "USB1.b79", rig.pump, rig.sleeper, rig.sink),
            ReadBackOutcome::kFailed);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"fw.sim"});
}

// With wrong answers, writes fail after five tries. A single read fails with both flags set: an
// answer came but it was wrong.
TEST(UsbCanFaults, WrongAnswerFailsWritesAndSingleReads) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("fw.sim", Pattern(10, 6));
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kWrong);
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kFailed);
  EXPECT_EQ(CommandsAt(rig.sim, "02", 0x008000).size(), 5u);

  ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kFailed);
  EXPECT_TRUE(rig.worker->ErrorLastCommand());
  EXPECT_TRUE(rig.worker->ReceiveAnswer());
  EXPECT_EQ(rig.worker->ProtectionWord(), 0xFFFFFFFFu);  // the preset stays

  // The next start clears both flags and the result before it runs.
  rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNormal);
  ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
  // Checked right after the start returns, before the job can finish.
  EXPECT_FALSE(rig.worker->ErrorLastCommand());
  EXPECT_FALSE(rig.worker->ReceiveAnswer());
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  EXPECT_EQ(rig.worker->ProtectionWord(), 0x12345678u);
}

TEST(UsbCanFaults, SlowDeviceWithinTheBoundsSucceeds) {
  const can_updater::Timing timing = can_test::PtyTiming();
  // Each answer comes after many silent polls, well inside the reply wait's bound.
  test_support::CanSimOptions options = InBoot();
  // With PtyTiming that is 20 ms × (50 × 3 / 10) = 300 ms per answer, against a reply wait of 50
  // polls × 20 ms = 1 s.
  options.answer_delay = timing.poll * (timing.reply_polls * 3 / 10);
  Rig rig(options, timing);
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("bank2.bin", Pattern(20, 7));
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(2, dim, file), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kDone);
  EXPECT_EQ(CommandsAt(rig.sim, "02", 0x050000).size(), 1u);  // no retry needed
  EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 2, file, dir.path() / "r.b79", rig.pump, rig.sleeper, rig.sink),
            ReadBackOutcome::kEqual);
  // A single read answered after its fixed pause still counts.
  ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  EXPECT_EQ(rig.worker->ProtectionWord(), 0x12345678u);
}

TEST(UsbCanFaults, HangUpEndsTheJobWithAPortError) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("fw.sim", Pattern(300, 8));
  // The simulator hangs up the port after 30 frames, partway through the five blocks of a 300-byte
  // file.
  rig.sim.HangUpAfterFrames(30);
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kPortError);
  EXPECT_TRUE(rig.worker->ErrorLastCommand());
  EXPECT_FALSE(HeldOpen(file));
  EXPECT_EQ(rig.worker->Search_Slave(7), -1);  // on the window thread: shown in the error box
  // Exactly one error reaches the sink, from the call on the window thread; the failed job itself
  // reports none.
  EXPECT_EQ(rig.sink.errors.size(), 1u);
}

TEST(UsbCanFaults, PortThatDoesNotOpenFailsEveryJob) {
  Rig rig;
  // Connect returns false for a missing path, and OpenError names that path.
  EXPECT_FALSE(rig.Connect("/nonexistent/ttyUSB0"));
  EXPECT_NE(rig.worker->OpenError().find("/nonexistent/ttyUSB0"), std::string::npos);
  // The job still starts on a port that never opened and ends with kPortError. Search_Slave and
  // GO_TO_APP each add one error to the sink.
  ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kPortError);
  EXPECT_EQ(rig.worker->Search_Slave(0), -1);
  EXPECT_EQ(rig.sink.errors.size(), 1u);
  EXPECT_FALSE(rig.worker->GO_TO_APP());
  EXPECT_EQ(rig.sink.errors.size(), 2u);
}

// One row of the size table: the section, the file size, and whether write_mem_prg must accept it.
struct LimitCase {
  uint8_t section;
  uint32_t size;
  bool accepted;
};

class UsbCanSectionLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(UsbCanSectionLimits, WritePastTheSectionEndIsRefusedBeforeAnythingIsSent) {
  const LimitCase& c = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.path() / "image.bin";
  // resize_file grows the empty file to the wanted size without writing its contents here.
  fs::resize_file(dir.Write("image.bin", ""), c.size);
  int dim = -1;
  const int started = rig.worker->write_mem_prg(c.section, dim, file);
  // An accepted start is stopped at once, and Stop ends the running job as kFailed.
  if (c.accepted) {
    EXPECT_EQ(started, can_updater::kJobStarted);
    rig.worker->Stop();
    EXPECT_EQ(rig.worker->Result(), JobResult::kFailed);  // stopped mid-job
  } else {
    EXPECT_EQ(started, can_updater::kJobInvalid);
    EXPECT_EQ(rig.worker->Result(), JobResult::kRefused);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rig.sim.FramesSent(), 0);
  }
}

// For each section the largest accepted size sits one byte below the refused one: 294911 for
// section 0, 65535 for sections 1 and 3, 32767 for section 2.
INSTANTIATE_TEST_SUITE_P(Table, UsbCanSectionLimits,
                         testing::Values(LimitCase{0, 294911, true}, LimitCase{0, 294912, false},
                                         LimitCase{1, 65535, true}, LimitCase{1, 65536, false},
                                         LimitCase{2, 32767, true}, LimitCase{2, 32768, false},
                                         LimitCase{3, 65535, true}, LimitCase{3, 65536, false}),
                         [](const auto& info) {
                           // Names such as Section0Size294911 identify each row in the test
                           // output.
                           return "Section" + std::to_string(info.param.section) + "Size" +
                                  std::to_string(info.param.size);
                         });

TEST(UsbCanStarts, RefusedStartsSayWhy) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("fw.sim", "x");
  // A FIFO exists but is not a regular file.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  int dim = 0;
  fs::path created;
  // A missing file, a directory and a FIFO are each refused as kJobNoFile.
  EXPECT_EQ(rig.worker->write_mem_prg(0, dim, dir.path() / "missing.sim"), can_updater::kJobNoFile);
  EXPECT_EQ(rig.worker->write_mem_prg(0, dim, dir.path()), can_updater::kJobNoFile);
  EXPECT_EQ(rig.worker->write_mem_prg(0, dim, dir.path() / "fifo"), can_updater::kJobNoFile);
  // Section 4 and a negative read length or section 9 are invalid. A read-back path in a missing
  // folder is kJobNoFile.
  EXPECT_EQ(rig.worker->write_mem_prg(4, dim, file), can_updater::kJobInvalid);
  EXPECT_EQ(rig.worker->read_mem_prg(0, -1, dir.path() / "r.b79", created), can_updater::kJobInvalid);
  EXPECT_EQ(rig.worker->read_mem_prg(9, 10, dir.path() / "r.b79", created), can_updater::kJobInvalid);
  EXPECT_EQ(rig.worker->read_mem_prg(0, 10, dir.path() / "no/such/r.b79", created), can_updater::kJobNoFile);
  // Internal writes with 65 as the first argument, 3 as the third, or 65 data bytes are refused.
  EXPECT_EQ(rig.worker->Write_Internal_Data(65, 0, 0), can_updater::kJobInvalid);
  EXPECT_EQ(rig.worker->Write_Internal_Data(4, 0, 3), can_updater::kJobInvalid);
  EXPECT_EQ(rig.worker->Write_Internal_Data(4, 0, 0, std::vector<uint8_t>(65, 0)), can_updater::kJobInvalid);
  // The refusals leave the result at kRefused and create no file.
  EXPECT_EQ(rig.worker->Result(), JobResult::kRefused);
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"fifo", "fw.sim"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(rig.sim.FramesSent(), 0);
}

TEST(UsbCanStarts, StartsWhileBusyAreRefusedAndLeaveTheJobAlone) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  // Held answers keep the first job running, so every later start meets a busy worker.
  rig.sim.HoldAnswers(true);  // the job cannot end before the starts below
  TempDir dir;
  const std::string bytes = Pattern(130, 9);
  const auto file = dir.Write("fw.sim", bytes);
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  int other_dim = 77;
  fs::path created;
  EXPECT_EQ(rig.worker->write_mem_prg(1, other_dim, file), can_updater::kJobBusy);
  // A refused start leaves dim as it was.
  EXPECT_EQ(other_dim, 77);
  EXPECT_EQ(rig.worker->read_mem_prg(0, 10, dir.path() / "r.b79", created), can_updater::kJobBusy);
  EXPECT_EQ(rig.worker->read_protection(), can_updater::kJobBusy);
  EXPECT_EQ(rig.worker->Read_Project(), can_updater::kJobBusy);
  EXPECT_EQ(rig.worker->Write_Internal_Data(4, 0, 0, std::vector<uint8_t>{1, 2, 3, 4}), can_updater::kJobBusy);
  EXPECT_EQ(rig.worker->Search_Slave(7), -1);
  EXPECT_FALSE(rig.worker->GO_TO_APP());
  EXPECT_EQ(rig.worker->Result(), JobResult::kRunning);
  EXPECT_FALSE(rig.worker->ProtectionWord().has_value());  // not published while running
  rig.sim.HoldAnswers(false);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kDone);
  std::vector<uint8_t> expected = Bytes(bytes);
  // 130 bytes take 130 / 64 + 1 = 3 blocks, so 192 bytes with zero padding after the data.
  expected.resize(192, 0);
  EXPECT_EQ(rig.sim.Memory(0x008000, 192), expected);
  // The refused read start never created its file.
  EXPECT_FALSE(fs::exists(dir.path() / "r.b79"));
  EXPECT_TRUE(rig.sink.errors.empty());
}

TEST(UsbCanSingleJobs, ReadsAndInternalWritesGoWhereTheyBelong) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  const auto project = can_updater::EncodeProjectRecord({250000, 500000, 5});
  rig.sim.SetMemory(can_updater::kBankAddress, project);

  ASSERT_EQ(rig.worker->read_protection(), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  EXPECT_EQ(rig.worker->ProtectionWord(), 0x12345678u);
  EXPECT_TRUE(rig.worker->ReceiveAnswer());
  EXPECT_FALSE(rig.worker->ErrorLastCommand());

  ASSERT_EQ(rig.worker->Read_Project(), can_updater::kJobStarted);
  // Read_Project is waited for with project_pause instead of protection_pause and must return the
  // record preset at kBankAddress.
  EXPECT_EQ(can_updater::WaitSingleJob(*rig.worker, rig.sleeper, rig.timing.project_pause), JobResult::kDone);
  EXPECT_EQ(rig.worker->ProjectData(), project);

  const auto word = can_updater::ProtectionBytes(0xCAFEF00D);
  ASSERT_EQ(rig.worker->Write_Internal_Data(4, 0, 0, word), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  EXPECT_EQ(rig.sim.Memory(can_updater::kProtectionAddress, 4), std::vector<uint8_t>(word.begin(), word.end()));
  // The whole command line of the protection write is compared as text.
  EXPECT_EQ(CommandsAt(rig.sim, "0B", can_updater::kProtectionAddress),
            std::vector<std::string>{"000780000B0004CAFEF00DC9"});

  const auto record = can_updater::EncodeProjectRecord({250000, 125000, 0x1A});
  // The 16-byte project record is sent as one code 02 command at kBankAddress and lands there
  // unchanged.
  ASSERT_EQ(rig.worker->Write_Internal_Data(16, 0, 1, record), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  EXPECT_EQ(CommandsAt(rig.sim, "02", can_updater::kBankAddress),
            std::vector<std::string>{"0006800002001090D0030048E801001A00000000000000F8"});
  EXPECT_EQ(rig.sim.Memory(can_updater::kBankAddress, 16), std::vector<uint8_t>(record.begin(), record.end()));
}

// The one test at the protocol's own pace: nothing here is scaled.
TEST(UsbCanUnscaled, WriteAndVerifyAtTheProtocolsPace) {
  // Default Timing, with no shortened pauses.
  Rig rig(InBoot(), can_updater::Timing());
  ASSERT_TRUE(rig.Connect());
  TempDir dir;
  const auto file = dir.Write("Sim48102.sim", Pattern(100, 10));
  int dim = 0;
  ASSERT_EQ(rig.worker->write_mem_prg(0, dim, file), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitBlock(), JobResult::kDone);
  ASSERT_EQ(rig.worker->Write_Internal_Data(12, 0, 2), can_updater::kJobStarted);
  EXPECT_EQ(rig.WaitSingle(), JobResult::kDone);
  // The read-back uses stamp "1"; after an equal compare only the source file remains.
  EXPECT_EQ(can_updater::ReadBackStep(*rig.worker, 0, file, can_updater::FirmwareReadBackPath(file, "1"), rig.pump,
                                      rig.sleeper, rig.sink),
            ReadBackOutcome::kEqual);
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"Sim48102.sim"});
  // The job reported progress at least once while it ran.
  EXPECT_FALSE(rig.sink.progress.empty());
}

}  // namespace
