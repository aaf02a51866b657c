// The automatic sequence against the device simulator: labels, device memory
// and go-to-application for every path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "can_updater/command_line.h"
#include "can_updater/memory_map.h"
#include "support/temp_dir.h"
#include "updater_rig.h"

namespace {

namespace fs = std::filesystem;
using can_test::Bytes;
using can_test::Pattern;
using can_test::UpdaterRig;
using can_updater::AutoLabel;
using test_support::CanDeviceSimulator;
using test_support::TempDir;

// Device addresses of the firmware, bank and bank2 images; ExpectMemory reads each file's length
// from there.
constexpr uint32_t kFirmwareAt = 0x008000;
constexpr uint32_t kBankAt = 0x068000;
constexpr uint32_t kBank2At = 0x050000;
// Compared with the simulator's last command to show that go-to-application was sent last.
constexpr const char* kGoToApp = "00000000410000";

// What a region of the device holds afterwards.
enum class Memory { kUntouched, kWritten, kAny };

struct Files {
  // Sizes 300, 200 and 130 bytes, the lengths ExpectMemory reads back.
  std::string firmware = Pattern(300, 3);
  std::string bank = Pattern(200, 4);
  std::string bank2 = Pattern(130, 5);
};

// A project beside the firmware, as the configurator passes them.
struct Scenario {
  // References, so an arrange function changes the very rig and argument list the test then
  // parses.
  UpdaterRig& rig;
  TempDir& dir;
  // args[0] is the port, args[1] to args[5] the words, args[6] the firmware file and args[7] the
  // project's bin folder ending in a slash.
  std::vector<std::string>& args;  // argv after the program
};

struct SequenceCase {
  const char* name;
  std::vector<std::string> words;  // arguments 2 to 6
  void (*arrange)(Scenario&);
  std::array<const char*, 3> labels;  // INIT, FIRMWARE, PROJECT at the end
  // How many times the simulator received go-to-application.
  int go_to_app;
  Memory firmware, bank, bank2;
  // Rate the simulated device listens at; 250000 is the rate that index 8 selects.
  uint32_t device_rate = 250000;
  // Protection word the simulator reports; ProtectionRefused sets a different one.
  uint32_t protection = can_test::kSimProtection;
};

void RefuseBlock(Scenario& s, uint32_t address) {
  // Refuses the block kBlockTries times, so every try fails and the write gives up.
  for (int i = 0; i < can_updater::kBlockTries; ++i) s.rig.sim.RefuseWriteOnce(address);
}

using M = Memory;
// Across the table, a missing or failed firmware leaves the project label at Waiting... and the
// project unwritten, while a missing project file still lets the firmware through. Index 0 still
// reaches a device at 125000 bit/s, index 12 works at the default rate, and a rate word that is
// not a number ends with Device Not Found. FirmwareTooLongIsRefused grows the file to 294912
// bytes, and nothing is written.
const SequenceCase kCases[] = {
    {"AllFour", {"8", "FW", "FR", "PW", "PR"}, nullptr, {"OK", "OK", "OK"}, 1, M::kWritten, M::kWritten, M::kWritten},
    {"WritesWithoutReadBack", {"8", "FW", "NO", "PW", "NO"}, nullptr, {"OK", "OK", "OK"}, 1, M::kWritten,
     M::kWritten, M::kWritten},
    {"FirmwareOnly", {"8", "FW", "FR", "NO", "NO"}, nullptr, {"OK", "OK", "Not Used"}, 0, M::kWritten,
     M::kUntouched, M::kUntouched},
    {"FirmwareWordLowerCase", {"8", "fw", "NO", "NO", "NO"}, nullptr, {"OK", "OK", "Not Used"}, 0, M::kWritten,
     M::kUntouched, M::kUntouched},
    {"ProjectOnly", {"8", "NO", "NO", "PW", "PR"}, nullptr, {"OK", "Not Used", "OK"}, 1, M::kUntouched, M::kWritten,
     M::kWritten},
    {"FirmwareReadBackWithoutWrite", {"8", "NO", "FR", "PW", "NO"}, nullptr, {"OK", "Not Used", "OK"}, 1,
     M::kUntouched, M::kWritten, M::kWritten},
    {"FirmwareFileMissing", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { fs::remove(s.args[6]); },
     {"OK", "File Firmware not found", "Waiting..."}, 1, M::kUntouched, M::kUntouched, M::kUntouched},
    {"FirmwareArgumentEmpty", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { s.args[6].clear(); },
     {"OK", "File Firmware not found", "Waiting..."}, 1, M::kUntouched, M::kUntouched, M::kUntouched},
    {"FirmwareArgumentMissing", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { s.args.resize(6); },
     {"OK", "File Firmware not found", "Waiting..."}, 1, M::kUntouched, M::kUntouched, M::kUntouched},
    {"Bank2Missing", {"8", "FW", "NO", "PW", "PR"}, [](Scenario& s) { fs::remove(s.args[7] + "bank2.bin"); },
     {"OK", "OK", "File Project not found"}, 1, M::kWritten, M::kUntouched, M::kUntouched},
    {"ImageFolderEmpty", {"8", "NO", "NO", "PW", "PR"}, [](Scenario& s) { s.args[7].clear(); },
     {"OK", "Not Used", "File Project not found"}, 1, M::kUntouched, M::kUntouched, M::kUntouched},
    {"FirmwareReadBackDiffers", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { s.rig.sim.CorruptReads(kFirmwareAt); },
     {"OK", "Error After Read", "Waiting..."}, 1, M::kWritten, M::kUntouched, M::kUntouched},
    {"BankReadBackDiffers", {"8", "NO", "NO", "PW", "PR"}, [](Scenario& s) { s.rig.sim.CorruptReads(kBankAt); },
     {"OK", "Not Used", "Error After Read"}, 0, M::kUntouched, M::kWritten, M::kUntouched},
    {"Bank2ReadBackDiffers", {"8", "NO", "NO", "PW", "PR"}, [](Scenario& s) { s.rig.sim.CorruptReads(kBank2At); },
     {"OK", "Not Used", "Error After Read"}, 0, M::kUntouched, M::kWritten, M::kWritten},
    {"FirmwareTooLongIsRefused", {"8", "FW", "FR", "PW", "PR"},
     [](Scenario& s) { fs::resize_file(s.args[6], 294912); },
     {"OK", "Error", "Waiting..."}, 1, M::kUntouched, M::kUntouched, M::kUntouched},
    {"FirmwareWriteGivesUpMidway", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { RefuseBlock(s, kFirmwareAt + 64); },
     {"OK", "Error", "Waiting..."}, 0, M::kAny, M::kUntouched, M::kUntouched},
    {"FirmwareRecordRefused", {"8", "FW", "NO", "PW", "PR"},
     [](Scenario& s) { s.rig.sim.RefuseWriteOnce(can_updater::kFirmwareInfoAddress); },
     {"OK", "Error", "Waiting..."}, 0, M::kWritten, M::kUntouched, M::kUntouched},
    {"BankWriteGivesUp", {"8", "FW", "NO", "PW", "PR"}, [](Scenario& s) { RefuseBlock(s, kBankAt); },
     {"OK", "OK", "Error"}, 0, M::kWritten, M::kUntouched, M::kUntouched},
    {"Bank2WriteGivesUp", {"8", "NO", "NO", "PW", "PR"}, [](Scenario& s) { RefuseBlock(s, kBank2At); },
     {"OK", "Not Used", "Error"}, 0, M::kUntouched, M::kWritten, M::kUntouched},
    {"NoDeviceKeepsTheOtherLabels", {"8", "NO", "NO", "PW", "PR"},
     [](Scenario& s) { s.rig.sim.SetAnswers(CanDeviceSimulator::Answers::kNone); },
     {"Device Not Found", "Not Used", "Waiting..."}, 0, M::kUntouched, M::kUntouched, M::kUntouched},
    {"RateNotANumber", {"x", "FW", "FR", "PW", "PR"}, nullptr, {"Device Not Found", "Waiting...", "Waiting..."}, 0,
     M::kUntouched, M::kUntouched, M::kUntouched},
    {"RateIndex12", {"12", "NO", "NO", "PW", "NO"}, nullptr, {"OK", "Not Used", "OK"}, 1, M::kUntouched, M::kWritten,
     M::kWritten},
    {"SearchFindsTheDevice", {"0", "NO", "NO", "PW", "NO"}, nullptr, {"OK", "Not Used", "OK"}, 1, M::kUntouched,
     M::kWritten, M::kWritten, 125000},
    {"ProtectionRefused", {"8", "FW", "FR", "PW", "PR"}, nullptr, {"PROTECTION", "PROTECTION", "PROTECTION"}, 0,
     M::kUntouched, M::kUntouched, M::kUntouched, 250000, 0xFFFFFFFF},
    {"ProtectionUnreadable", {"8", "FW", "FR", "PW", "PR"},
     [](Scenario& s) { s.rig.sim.GarbleReadOnce(can_updater::kProtectionAddress); },
     {"PROTECTION", "PROTECTION", "PROTECTION"}, 0, M::kUntouched, M::kUntouched, M::kUntouched},
    {"PortDoesNotOpen", {"8", "FW", "FR", "PW", "PR"}, [](Scenario& s) { s.args[0] = "/nonexistent/ttyUSB9"; },
     {"Device Not Found", "Waiting...", "Waiting..."}, 0, M::kUntouched, M::kUntouched, M::kUntouched},
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class AutomaticSequence : public testing::TestWithParam<SequenceCase> {};

void ExpectMemory(const CanDeviceSimulator& sim, uint32_t address, const std::string& file, Memory expected) {
  // kAny checks nothing; it is used where a write stopped midway, so how much was written depends
  // on where it stopped.
  const std::vector<uint8_t> held = sim.Memory(address, file.size());
  if (expected == Memory::kWritten) {
    EXPECT_EQ(held, Bytes(file));
  } else if (expected == Memory::kUntouched) {
    // Untouched means erased: every byte is 0xFF over the file's length.
    EXPECT_EQ(held, std::vector<uint8_t>(file.size(), 0xFF));
  }
}

TEST_P(AutomaticSequence, EndsWithItsLabelsMemoryAndGoToApp) {
  const SequenceCase& c = GetParam();
  test_support::CanSimOptions options;
  options.device_rate = c.device_rate;
  options.protection = c.protection;
  UpdaterRig rig(options);
  TempDir dir;
  const Files files;
  std::vector<std::string> args = {rig.sim.port_path()};
  args.insert(args.end(), c.words.begin(), c.words.end());
  // dir.Write returns the path it wrote, which becomes args[6].
  args.push_back(dir.Write("MASTER/Sim48102.sim", files.firmware).string());
  dir.Write("PROJECTS/Demo/bin/bank.bin", files.bank);
  dir.Write("PROJECTS/Demo/bin/bank2.bin", files.bank2);
  // Kept with a trailing slash; Bank2Missing appends "bank2.bin" directly to it.
  args.push_back((dir.path() / "PROJECTS/Demo/bin").string() + "/");
  Scenario scenario{rig, dir, args};
  if (c.arrange != nullptr) c.arrange(scenario);
  // Taken after arrange, so any removals a case makes are already part of the baseline.
  const std::vector<std::string> files_before = can_test::FilesBelow(dir.path());

  rig.updater.Download_Auto(can_updater::ParseCommandLine(args));

  // Only the final label set is checked here; the trace test checks every step.
  ASSERT_FALSE(rig.sink.labels.empty());
  const auto& last = rig.sink.labels.back();
  EXPECT_EQ(last[0].text, c.labels[0]);
  EXPECT_EQ(last[1].text, c.labels[1]);
  EXPECT_EQ(last[2].text, c.labels[2]);
  EXPECT_EQ(rig.sim.GoToAppCount(), c.go_to_app);
  if (c.go_to_app > 0) {
    EXPECT_EQ(rig.sim.Commands().back(), kGoToApp);  // the last word to the device
  }
  ExpectMemory(rig.sim, kFirmwareAt, files.firmware, c.firmware);
  ExpectMemory(rig.sim, kBankAt, files.bank, c.bank);
  ExpectMemory(rig.sim, kBank2At, files.bank2, c.bank2);
  EXPECT_EQ(can_test::FilesBelow(dir.path()), files_before);  // no read-back left, nothing changed
  if (std::string(c.name) == "PortDoesNotOpen") {
    // The open's own error naming the port, and no worker left to open it later.
    EXPECT_EQ(rig.sink.errors, std::vector<std::string>{
                                   "Serial port \"/nonexistent/ttyUSB9\": open failed: No such file or directory"});
    EXPECT_EQ(rig.updater.worker(), nullptr);
  } else {
    EXPECT_TRUE(rig.sink.errors.empty());
  }
  // Every path, failed or not, ends with the updater no longer running.
  EXPECT_FALSE(rig.updater.Running());
}

INSTANTIATE_TEST_SUITE_P(Paths, AutomaticSequence, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies label texts into strings so whole steps can be compared with EXPECT_EQ.
std::vector<std::array<std::string, 3>> Texts(const std::vector<can_test::UpdaterSink::Labels>& labels) {
  std::vector<std::array<std::string, 3>> texts;
  for (const auto& l : labels) texts.push_back({std::string(l[0].text), std::string(l[1].text), std::string(l[2].text)});
  return texts;
}

TEST(AutomaticSequenceTrace, LabelsFollowEachStepInOrder) {
  UpdaterRig rig;
  TempDir dir;
  const Files files;
  rig.updater.Download_Auto(can_updater::ParseCommandLine(
      can_test::AllStepsArgs(rig.sim.port_path(), dir, files.firmware, files.bank, files.bank2)));
  using T = std::array<std::string, 3>;
  // One entry per label update, in order: INIT first, then the firmware's write and read-back,
  // then the project's writes and reads.
  EXPECT_EQ(Texts(rig.sink.labels), (std::vector<T>{
                                        {"Waiting...", "Waiting...", "Waiting..."},
                                        {"OK", "Waiting...", "Waiting..."},
                                        {"OK", "Write in Progress...", "Waiting..."},
                                        {"OK", "Read in Progress...", "Waiting..."},
                                        {"OK", "OK", "Waiting..."},
                                        {"OK", "OK", "Write in Progress..."},
                                        {"OK", "OK", "Read in Progress..."},
                                        {"OK", "OK", "Write in Progress..."},
                                        {"OK", "OK", "OK"},
                                        {"OK", "OK", "Read in Progress..."},
                                        {"OK", "OK", "OK"},
                                    }));
  using can_updater::Rgb;
  const auto& labels = rig.sink.labels;
  // Black while waiting, full green for OK, darker green while writing, blue while reading.
  EXPECT_EQ(labels[0][0].colour, (Rgb{0, 0, 0}));
  EXPECT_EQ(labels[1][0].colour, (Rgb{0, 255, 0}));
  EXPECT_EQ(labels[2][1].colour, (Rgb{0, 128, 0}));
  EXPECT_EQ(labels[3][1].colour, (Rgb{0, 0, 255}));
  // The firmware record describes the file, the padding block not counted.
  uint32_t sum = 0;
  // Bytes are summed as unsigned char, so values above 127 add as positive numbers.
  for (const char c : files.firmware) sum += static_cast<unsigned char>(c);
  const auto record = can_updater::FirmwareInfoRecord(kFirmwareAt, kFirmwareAt + 300, sum);
  // The 12 bytes at kFirmwareInfoAddress must equal the record built from the start address, the
  // end address and the sum.
  EXPECT_EQ(rig.sim.Memory(can_updater::kFirmwareInfoAddress, 12), std::vector<uint8_t>(record.begin(), record.end()));
  EXPECT_FALSE(rig.updater.Protection_OK);  // the device has left its boot loader
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
  EXPECT_FALSE(rig.sim.InBoot());
}

}  // namespace
