/*
 * Tests the two waits that read adapter replies. ReplyWait polls the port and collects bytes until
 * silence, a full buffer, the poll bound or a stop request. InBootWait waits for the queued bytes
 * to stop growing, pumps once, then takes one batch. Each runs on a FakePort, whose arrival
 * function supplies the bytes for each poll, and a FakeSleeper that adds up pauses without
 * sleeping; bounds come from a Timing that a case may override.
 */
#include "can_updater/adapter_waits.h"

#include <gtest/gtest.h>

#include <array>

#include "fakes.h"

namespace {

using namespace std::chrono_literals;
using can_test::CountingPump;
using can_test::FakePort;
using can_test::FakeSleeper;

struct ReplyCase {
  const char* name;
  std::function<std::string(int)> arrival;  // by poll, from 1
  std::size_t collected;
  int polls;
  bool gone = false;
  // Defaults to the Timing's own bound, so only the cases that set it change the limit.
  int reply_polls = can_updater::Timing().reply_polls;
};

// Once bytes have come, two silent polls in a row end the wait. abc at poll 1 and def at poll 3
// give 6 bytes over 5 polls. With def at poll 4, polls 2 and 3 were both silent, so the result is
// 3 bytes over 3 polls. Before any byte arrives, silence alone does not end it: abc at poll 1000
// ends at poll 1002.
const ReplyCase kReplyCases[] = {
    {"NothingEndsAfter1101Polls", [](int) { return std::string(); }, 0, 1101},
    {"PortGoneCountsAsSilence", [](int) { return std::string(); }, 0, 1101, true},
    {"OneSilentPollBetweenKeepsBoth", [](int p) { return p == 1 ? "abc" : p == 3 ? "def" : ""; }, 6, 5},
    {"TwoSilentPollsEndIt", [](int p) { return p == 1 ? "abc" : p == 4 ? "def" : ""; }, 3, 3},
    {"LateReplyAfterSilence", [](int p) { return p == 1000 ? "abc" : ""; }, 3, 1002},
    {"FullBufferEndsIt", [](int p) { return p == 2 ? std::string(12000, 'x') : ""; }, 10000, 2},
    {"SteadyTrafficEndsAtTheBound", [](int) { return std::string("PR="); }, 3 * 1101, 1101},
    {"BoundFromTheTiming", [](int) { return std::string(); }, 0, 7, false, 7},
    {"SteadyTrafficBoundFromTheTiming", [](int) { return std::string("PR="); }, 3 * 7, 7, false, 7},
};

class CanReplyWait : public testing::TestWithParam<ReplyCase> {};

TEST_P(CanReplyWait, CollectsWithinItsBounds) {
  const ReplyCase& c = GetParam();
  FakeSleeper sleeper;
  FakePort port(sleeper);
  port.arrival = c.arrival;
  // A gone port gives the same result as a silent one.
  port.gone = c.gone;
  can_updater::Timing timing;
  timing.reply_polls = c.reply_polls;
  const std::atomic<bool> stop{false};
  std::array<char, can_updater::kReplyMax> buffer{};
  // 12000 bytes at poll 2 fill the buffer at 10000 and end the wait on that poll. Three bytes on
  // every poll never leave two silent polls, so the bound ends it with 3 × 1101 bytes.
  EXPECT_EQ(can_updater::ReplyWait({port, sleeper, timing, stop}, buffer), c.collected);
  EXPECT_EQ(port.polls, c.polls);
  // No pause after the poll that ends it: one poll interval between polls.
  EXPECT_EQ(sleeper.Elapsed(), timing.poll * (c.polls - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, CanReplyWait, testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanReplyWait, KeepsTheBytesInOrderAndEndsOnStop) {
  FakeSleeper sleeper;
  FakePort port(sleeper);
  // Polls 1 to 3 give b, c, then d ('a' plus the poll number); polls 4 and 5 are silent.
  port.arrival = [](int p) { return p <= 3 ? std::string(1, static_cast<char>('a' + p)) : std::string(); };
  const can_updater::Timing timing;
  std::atomic<bool> stop{false};
  std::array<char, can_updater::kReplyMax> buffer{};
  ASSERT_EQ(can_updater::ReplyWait({port, sleeper, timing, stop}, buffer), 3u);
  EXPECT_EQ(std::string(buffer.data(), 3), "bcd");

  // With stop already set, ReplyWait returns 0 without polling once.
  stop = true;
  port.arrival = [](int) { return std::string(); };
  port.polls = 0;
  EXPECT_EQ(can_updater::ReplyWait({port, sleeper, timing, stop}, buffer), 0u);
  EXPECT_EQ(port.polls, 0);
}

struct InBootCase {
  const char* name;
  std::function<std::string(int)> arrival;
  std::size_t batch;  // 0: no batch
  int pumps;
  int polls;  // BytesWaiting calls, the one after the pump included
  int in_boot_polls = can_updater::Timing().in_boot_polls;
};

// Bytes at polls 3 and 4 queue 60; poll 5 sees no growth, so one pump, then poll 6 takes the
// batch. 3000 bytes at poll 1 settle at poll 2, and the batch is capped at 2556. With nothing at
// all, there is no pump over 1100 polls. A queue that grows on every poll never settles and ends
// after 1101 polls with no batch.
const InBootCase kInBootCases[] = {
    {"BatchOnceTheQueueStopsGrowing",
     [](int p) { return p == 3 || p == 4 ? std::string(30, 'x') : std::string(); }, 60, 1, 6},
    {"AtMost2556Bytes", [](int p) { return p == 1 ? std::string(3000, 'x') : std::string(); }, 2556, 1, 3},
    {"NothingEndsAfter1100Polls", [](int) { return std::string(); }, 0, 0, 1100},
    {"GrowingForeverEndsAtTheBound", [](int) { return std::string("x"); }, 0, 0, 1101},
    {"BoundFromTheTiming", [](int) { return std::string(); }, 0, 0, 9, 9},
};

class CanInBootWait : public testing::TestWithParam<InBootCase> {};

TEST_P(CanInBootWait, OneBatchDecides) {
  const InBootCase& c = GetParam();
  FakeSleeper sleeper;
  FakePort port(sleeper);
  port.arrival = c.arrival;
  CountingPump pump;
  can_updater::Timing timing;
  timing.in_boot_polls = c.in_boot_polls;
  const std::atomic<bool> stop{false};
  std::array<char, can_updater::kInBootMax> buffer{};
  EXPECT_EQ(can_updater::InBootWait({port, sleeper, timing, stop}, pump, buffer), c.batch);
  EXPECT_EQ(pump.calls, c.pumps);
  EXPECT_EQ(port.polls, c.polls);
}

INSTANTIATE_TEST_SUITE_P(Table, CanInBootWait, testing::ValuesIn(kInBootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanInBootWait, StopRequestFromThePumpEndsIt) {
  FakeSleeper sleeper;
  FakePort port(sleeper);
  port.arrival = [](int p) { return p == 1 ? std::string("PR=") : std::string(); };
  std::atomic<bool> stop{false};
  CountingPump pump;
  // The pump sets stop, so the wait returns 0 instead of taking a batch.
  pump.on_pump = [&] { stop = true; };
  const can_updater::Timing timing;
  std::array<char, can_updater::kInBootMax> buffer{};
  EXPECT_EQ(can_updater::InBootWait({port, sleeper, timing, stop}, pump, buffer), 0u);
  EXPECT_EQ(pump.calls, 1);
}

}  // namespace
