// Boot entry's and go-to-application's pauses on a clock that moves only when
// slept on, every sleep ending late by the same overshoot: a pause ends at a
// deadline taken at its start, so it runs long by one overshoot however many
// poll-sized steps it sleeps in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "boot_schedule.h"
#include "can_updater/boot_protocol.h"
#include "can_updater/sleeper.h"
#include "can_updater/timing.h"
#include "fakes.h"

namespace {

using namespace std::chrono_literals;
using can_test::CountingPump;
using can_test::FakePort;
using can_test::FakeSleeper;
using can_test::Gap;

// The second report comes from the boot loader: it is in its boot loader.
constexpr const char* kInBootBatch = "PR=220559FE 3034313030303030 8\r\nPR=220559FF 3030303030303030 8\r\n";

struct PauseCase {
  const char* name;
  int index;  // 0: search, the device answering at the first rate tried
  std::vector<Gap> boot_entry;
};

const PauseCase kPauseCases[] = {
    {"GivenRate", 8, can_test::kGivenRateGaps},
    {"Search", 0, can_test::kSearchGaps},
};

class BootEntryPauses : public testing::TestWithParam<PauseCase> {};

TEST_P(BootEntryPauses, EachPauseEndsOneOvershootAfterItsDeadline) {
  const PauseCase& c = GetParam();
  for (const auto overshoot : {0us, 700us}) {
    SCOPED_TRACE(overshoot.count());
    FakeSleeper sleeper(nullptr, overshoot);
    FakePort port(sleeper);
    port.arrival = [](int poll) { return poll == 1 ? std::string(kInBootBatch) : std::string(); };
    CountingPump pump;
    const can_updater::Timing timing;
    const std::atomic<bool> stop{false};
    can_updater::BootProtocol protocol(port, sleeper, pump, timing, stop);
    ASSERT_EQ(protocol.Search_Slave(c.index), c.index == 0 ? 3 : c.index);
    const std::size_t boot_writes = port.writes.size();
    protocol.GO_TO_APP();

    const auto check = [&](std::size_t first, const std::vector<Gap>& gaps) {
      ASSERT_GE(port.writes.size() - first, gaps.size() + 1);
      for (std::size_t i = 0; i < gaps.size(); ++i) {
        const auto gap = port.writes[first + i + 1].at - port.writes[first + i].at;
        EXPECT_EQ(gap, std::chrono::milliseconds(gaps[i].ms) + overshoot * gaps[i].sleeps)
            << "after " << port.writes[first + i].bytes;
      }
    };
    ASSERT_EQ(boot_writes, c.boot_entry.size() + 1);
    check(0, c.boot_entry);
    ASSERT_EQ(port.writes.size(), boot_writes + can_test::kGoToAppGaps.size() + 1);
    check(boot_writes, can_test::kGoToAppGaps);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BootEntryPauses, testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BootEntry, AStopRequestEndsALongPauseAtItsNextPoll) {
  FakeSleeper sleeper;
  FakePort port(sleeper);
  CountingPump pump;
  const can_updater::Timing timing;
  std::atomic<bool> stop{false};
  constexpr auto kRequestAt = 2s;  // inside the 3 s after the switch to 1 Mbit/s
  sleeper.on_sleep = [&] {
    if (sleeper.Elapsed() >= kRequestAt) stop = true;
  };
  can_updater::BootProtocol protocol(port, sleeper, pump, timing, stop);
  EXPECT_EQ(protocol.Search_Slave(8), -1);
  ASSERT_FALSE(port.writes.empty());
  EXPECT_EQ(port.writes.back().bytes, "BAUDRATE_CAN=000F4240\r\n");  // no query after it
  EXPECT_LT(sleeper.Elapsed(), kRequestAt + timing.poll);
  EXPECT_EQ(port.polls, 0);
}

struct PumpedCase {
  const char* name;
  int times;
  std::chrono::microseconds pump_takes;  // time each pump spends
  int stop_at_pump;                      // its handler asks to stop; 0: asked before the start, -1: never
  bool result;
  int pumps;
};

const PumpedCase kPumpedCases[] = {
    {"AllSlices", 11, 0us, -1, true, 11},
    {"PumpsTimeNotAdded", 11, 30ms, -1, true, 11},
    {"StopFromAPump", 11, 0us, 3, false, 3},
    {"StopBeforeTheStart", 11, 0us, 0, false, 0},
    {"NoSlices", 0, 0us, -1, true, 0},
};

class PumpedPauses : public testing::TestWithParam<PumpedCase> {};

// Pump i comes one overshoot after start + i slices, however long the pumps
// take and however many steps each slice sleeps in.
TEST_P(PumpedPauses, EachPumpFollowsItsDeadline) {
  const PumpedCase& c = GetParam();
  constexpr auto kSlice = 100ms;
  constexpr auto kOvershoot = 700us;
  FakeSleeper sleeper(nullptr, kOvershoot);
  CountingPump pump;
  std::atomic<bool> stop{c.stop_at_pump == 0};
  std::vector<std::chrono::microseconds> pumped_at;
  pump.on_pump = [&] {
    pumped_at.push_back(sleeper.Elapsed());
    if (c.pump_takes.count() > 0) sleeper.SleepFor(c.pump_takes - kOvershoot);
    if (pump.calls == c.stop_at_pump) stop = true;
  };
  EXPECT_EQ(can_updater::PumpedPauses(sleeper, pump, c.times, kSlice, 10ms, stop), c.result);
  EXPECT_EQ(pump.calls, c.pumps);
  ASSERT_EQ(pumped_at.size(), static_cast<std::size_t>(c.pumps));
  for (int i = 0; i < c.pumps; ++i) EXPECT_EQ(pumped_at[i], kSlice * (i + 1) + kOvershoot) << "pump " << i + 1;
  // Nothing is slept after the last pump, nor after a stop request.
  EXPECT_EQ(sleeper.Elapsed(), pumped_at.empty() ? 0us : pumped_at.back() + c.pump_takes);
}

INSTANTIATE_TEST_SUITE_P(Table, PumpedPauses, testing::ValuesIn(kPumpedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
