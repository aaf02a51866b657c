// Boot entry's and go-to-application's pauses on a clock that moves only when
// slept on, every sleep ending late by the same overshoot: a pause ends at a
// deadline taken at its start, so it runs long by one overshoot however many
// poll-sized steps it sleeps in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "can_updater/boot_protocol.h"
#include "can_updater/timing.h"
#include "fakes.h"

namespace {

using namespace std::chrono_literals;
using can_test::CountingPump;
using can_test::FakePort;
using can_test::FakeSleeper;

// The second report comes from the boot loader: it is in its boot loader.
constexpr const char* kInBootBatch = "PR=220559FE 3034313030303030 8\r\nPR=220559FF 3030303030303030 8\r\n";

// The time from one write to the next: the pauses between them, in ms, and
// how many sleeps end there (each ending one overshoot late).
struct Gap {
  int ms;
  int sleeps;
};

const std::vector<Gap> kSetUpLines = {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}};
const std::vector<Gap> kQuery = {{10, 1}, {20, 2}};  // frame 0, frame 1, closing frame

std::vector<Gap> Joined(std::initializer_list<std::vector<Gap>> parts) {
  std::vector<Gap> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct PauseCase {
  const char* name;
  int index;  // 0: search, the device answering at the first rate tried
  std::vector<Gap> boot_entry;
};

const PauseCase kPauseCases[] = {
    // Lines; after the last one three wakes and the boot request; then
    // 10 + 1,000 ms, the 1 Mbit/s line, 100 + 3,000 ms, the query.
    {"GivenRate", 8, Joined({kSetUpLines, {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {1010, 2}, {3100, 2}}, kQuery})},
    // Lines; the rate line of 20 kbit/s, 100 ms, wakes and boot request;
    // 10 ms and ten pumped 50 ms slices; the 1 Mbit/s line, 100 ms and sixty
    // slices; the query.
    {"Search", 0,
     Joined({kSetUpLines, {{10, 1}, {100, 1}, {10, 1}, {10, 1}, {10, 1}, {510, 2}, {3100, 2}}, kQuery})},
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
    // The 1 Mbit/s line, 100 ms, the go command in two frames and the closing frame.
    ASSERT_EQ(port.writes.size(), boot_writes + 4);
    check(boot_writes, {{100, 1}, {10, 1}, {20, 2}});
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

}  // namespace
