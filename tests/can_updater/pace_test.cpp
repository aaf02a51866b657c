// The updater at the protocol's own pace, timed by the device simulator. The
// simulator stamps each line where the updater hands it to the port, and
// each of its answers just before it sends it, so neither the pty nor the
// simulator's own thread can shorten or lengthen what it measures.
#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "boot_schedule.h"
#include "can_updater/command_line.h"
#include "support/temp_dir.h"
#include "updater_rig.h"

namespace {

using can_test::Pattern;
using can_test::Rig;
using can_test::UpdaterRig;
using test_support::CanDeviceSimulator;
using test_support::TempDir;
using Clock = CanDeviceSimulator::Clock;

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The longest a pause may take.
double Limit(double ms) { return ms + std::max(ms * 0.02, 5.0); }

// This thread and those it starts at real-time priority, so that the
// machine's other load cannot hold the updater past its deadlines.
class RealTime {
 public:
  RealTime() {
    sched_param param{};
    param.sched_priority = 1;
    granted_ = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0;
  }
  ~RealTime() {
    sched_param param{};
    if (granted_) ::pthread_setschedparam(::pthread_self(), SCHED_OTHER, &param);
  }
  RealTime(const RealTime&) = delete;
  RealTime& operator=(const RealTime&) = delete;
  bool granted() const { return granted_; }

 private:
  bool granted_ = false;
};

// Each pause of one kind, as long as every run made it.
class Pauses {
 public:
  Pauses(const char* name, const std::vector<can_test::Gap>& gaps) : name_(name), runs_(gaps.size()) {
    for (const can_test::Gap& gap : gaps) expected_.push_back(gap.ms);
  }

  // The window thread's writes from first on: every pause at least its value.
  void Add(const std::vector<CanDeviceSimulator::Write>& writes, std::size_t first) {
    ASSERT_GE(writes.size(), first + expected_.size() + 1) << name_;
    for (std::size_t i = 0; i < expected_.size(); ++i) {
      const double gap = Ms(writes[first + i + 1].at - writes[first + i].at);
      EXPECT_GE(gap, expected_[i]) << name_ << ", after " << writes[first + i].text;
      runs_[i].push_back(gap);
    }
  }

  // Its own overshoot shows in every run; a stall of the machine does not
  // come back at the same pause in each of them.
  void ExpectNoneRunsLong() const {
    for (std::size_t i = 0; i < expected_.size(); ++i) {
      ASSERT_FALSE(runs_[i].empty());
      EXPECT_LE(*std::min_element(runs_[i].begin(), runs_[i].end()), Limit(expected_[i]))
          << name_ << ", pause " << i << " of " << expected_[i] << " ms";
    }
  }

 private:
  const char* name_;
  std::vector<double> expected_;
  std::vector<std::vector<double>> runs_;
};

std::vector<CanDeviceSimulator::Write> WritesOf(const CanDeviceSimulator& sim, std::thread::id thread) {
  std::vector<CanDeviceSimulator::Write> writes;
  for (const auto& write : sim.Writes()) {
    if (write.thread == thread) writes.push_back(write);
  }
  return writes;
}

// Commands by their code and the region of their address.
struct Kind {
  const char* code;
  uint32_t from;
  uint32_t to;
  bool Holds(const std::string& text) const {
    if (text.size() < 14 || text.compare(8, 2, code) != 0) return false;
    const uint32_t address = static_cast<uint32_t>(std::stoul(text.substr(2, 6), nullptr, 16));
    return address >= from && address < to;
  }
};

constexpr Kind kInBoot{"50", 0, 1};
constexpr Kind kFirmwareWrite{"02", 0x008000, 0x050000};
constexpr Kind kFirmwareRead{"03", 0x008000, 0x050000};
constexpr Kind kRecord{"0B", 0x078100, 0x078101};
constexpr Kind kBankWrite{"02", 0x068000, 0x078000};
constexpr Kind kBankRead{"03", 0x068000, 0x078000};
constexpr Kind kBank2Write{"02", 0x050000, 0x058000};
constexpr Kind kBank2Read{"03", 0x050000, 0x058000};

// The first or last command of that kind the device took.
const CanDeviceSimulator::Command* Find(const std::vector<CanDeviceSimulator::Command>& log, const Kind& kind,
                                        bool last = false) {
  const CanDeviceSimulator::Command* found = nullptr;
  for (const auto& command : log) {
    if (!kind.Holds(command.text)) continue;
    found = &command;
    if (!last) break;
  }
  return found;
}

// A boot entry and go-to-application on the worker's port alone.
void BootEntryRun(int index, uint32_t device_rate, Pauses& boot, Pauses& go) {
  test_support::CanSimOptions options;
  options.device_rate = device_rate;
  Rig rig(options, can_updater::Timing());
  ASSERT_TRUE(rig.Connect());
  ASSERT_EQ(rig.worker->Search_Slave(index), index == 0 ? 3 : index);
  ASSERT_TRUE(rig.worker->GO_TO_APP());
  const auto writes = WritesOf(rig.sim, std::this_thread::get_id());
  boot.Add(writes, 0);
  go.Add(writes, writes.size() - can_test::kGoToAppGaps.size() - 1);
}

TEST(AutomaticSequencePace, PausesLastTheirValueAndNoMore) {
  const RealTime real_time;
  Pauses given("given rate", can_test::kGivenRateGaps);
  Pauses search("search", can_test::kSearchGaps);
  Pauses go("go to application", can_test::kGoToAppGaps);

  UpdaterRig rig({}, {}, true, can_updater::Timing(), can_updater::SequenceTiming());
  TempDir dir;
  rig.updater.Download_Auto(can_updater::ParseCommandLine(
      can_test::AllStepsArgs(rig.sim.port_path(), dir, Pattern(100, 51), Pattern(40, 52), Pattern(70, 53))));
  ASSERT_FALSE(rig.sink.labels.empty());
  ASSERT_EQ(rig.sink.labels.back()[2].text, "OK");
  const auto writes = WritesOf(rig.sim, std::this_thread::get_id());
  given.Add(writes, 0);
  go.Add(writes, writes.size() - can_test::kGoToAppGaps.size() - 1);

  // The sequence's own pauses lie between jobs of the worker, after the
  // window has seen each job end: each runs from the device's last answer
  // of one job to the first frame of the next at least.
  const auto log = rig.sim.CommandLog();
  struct Between {
    Kind after;  // its last command answered before the pause
    Kind next;   // its first command after it
    double ms;
  };
  const Between between[] = {
      {kInBoot, kFirmwareWrite, 300 + 500},              // protection read's pause; after INIT "OK"
      {kFirmwareWrite, kRecord, 500},                    // after the firmware
      {kFirmwareWrite, kFirmwareRead, 500 + 11 * 100},   // and eleven pauses after the record
      {kFirmwareRead, kBankWrite, 500},                  // after the firmware step
      {kBankWrite, kBankRead, 500},                      // after "bank.bin"
      {kBankRead, kBank2Write, 100},                     // before "bank2.bin"
      {kBank2Write, kBank2Read, 500},                    // after "bank2.bin"
  };
  for (const Between& b : between) {
    const auto* after = Find(log, b.after, true);
    const auto* next = Find(log, b.next);
    ASSERT_TRUE(after != nullptr && after->answered.has_value() && next != nullptr) << b.ms;
    EXPECT_GE(Ms(next->arrived - *after->answered), b.ms) << after->text << " to " << next->text;
  }
  const auto* last_read = Find(log, kBank2Read, true);
  const auto lines = rig.sim.Lines();
  ASSERT_TRUE(last_read != nullptr && last_read->answered.has_value());
  ASSERT_FALSE(lines.empty());
  auto go_line = std::find_if(lines.rbegin(), lines.rend(),
                              [](const auto& line) { return line.text == "BAUDRATE_CAN=000F4240"; });
  ASSERT_NE(go_line, lines.rend());
  EXPECT_GE(Ms(go_line->arrived - *last_read->answered), 500);  // before go-to-application

  for (int run = 0; run < 2; ++run) BootEntryRun(8, 250000, given, go);
  for (int run = 0; run < 3; ++run) BootEntryRun(0, 20000, search, go);
  if (!real_time.granted()) {
    GTEST_SKIP() << "every pause lasted its value; how much longer needs real-time priority (root or "
                    "RLIMIT_RTPRIO), without which the machine's load lengthens them";
  }
  given.ExpectNoneRunsLong();
  search.ExpectNoneRunsLong();
  go.ExpectNoneRunsLong();
}

}  // namespace
