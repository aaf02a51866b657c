/*
 * Drives the worker's boot entry through a Rig that pairs it with a CAN device simulator. Each
 * test checks the adapter lines written, the index Search_Slave returns, how often the message
 * pump ran and the simulator's state afterward. A given index sets up that one rate. Index 0
 * searches candidate rates, each followed by a switch to 1 Mbit/s. Parameter tables cover the
 * results at given rates and how one batch of in-boot answers is judged, and further tests cover
 * leaving for the application and stopping from a pumped handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "can_updater/adapter_lines.h"
#include "rig.h"

namespace {

using can_test::Rig;
using test_support::CanDeviceSimulator;
using test_support::CanSimOptions;

// Gathers the text of every line the simulator received, in arrival order, so whole sequences can
// be compared at once.
std::vector<std::string> Texts(const CanDeviceSimulator& sim) {
  std::vector<std::string> texts;
  for (const auto& line : sim.Lines()) texts.push_back(line.text);
  return texts;
}

// Keeps only the rate set-ups, stripped of the 13-character "BAUDRATE_CAN=" prefix so eight hex
// digits remain; rfind at position 0 acts as a starts-with test.
std::vector<std::string> RateLines(const CanDeviceSimulator& sim) {
  std::vector<std::string> rates;
  for (const auto& text : Texts(sim)) {
    if (text.rfind("BAUDRATE_CAN=", 0) == 0) rates.push_back(text.substr(13));
  }
  return rates;
}

// A simulator whose device listens at the given CAN rate, with every other option at its default.
CanSimOptions Device(uint32_t rate) {
  CanSimOptions options;
  options.device_rate = rate;
  return options;
}

// Index 7 sets up 125 kbit/s (0x0001E848 is 125000), wakes the device three times and requests
// boot, then switches to 1 Mbit/s and queries with two command frames and a closing frame.
TEST(BootEntry, GivenRateSendsSetUpWakeRequestAndQuery) {
  Rig rig(Device(125000));
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.worker->Search_Slave(7), 7);
  const std::string wake = "SEND_PACKET=2FFFFFFF000000000000000008";
  EXPECT_EQ(Texts(rig.sim), (std::vector<std::string>{
                                "DISABLE BIN MODE", "DISABLE INFO MESSAGE", "BAUDRATE_CAN=0001E848",
                                "ENABLE CAN RXTX", can_updater::Mappa29Line(), can_updater::Mappa11Line(), wake, wake,
                                wake, "SEND_PACKET=220559FF****************08", "BAUDRATE_CAN=000F4240",
                                "SEND_PACKET=22055000303030303030303008", "SEND_PACKET=22055008303030353030303008",
                                "SEND_PACKET=220559FE303431303030303008"}));
  EXPECT_EQ(rig.sim.BootRequests(), 1);  // the guard word arrived in frame order
  EXPECT_EQ(rig.pump.calls, 1);          // only inside the in-boot wait
  EXPECT_EQ(rig.sim.SerialRate(), 3000000u);
  EXPECT_TRUE(rig.sink.errors.empty());
}

// One given-rate case: the index passed, the device's rate, the expected result, the rate line
// sent before the 1 Mbit/s one, the serial rate afterward and whether the device ends in its boot
// loader.
struct GivenCase {
  const char* name;
  int index;
  uint32_t device_rate;
  int result;
  const char* set_up_rate;
  uint32_t serial_rate;
  bool device_in_boot;
};

// The rows pair indexes with rates: 1 gives 5000 (00001388), 2 gives 10000, and both 12 and -1
// give 250000. OtherRate's 7 sets up 125000, which the device does not hear, so it gets -1 and the
// device stays out of boot. The two lowest rates leave the serial link at 19200, the others at
// 3,000,000.
const GivenCase kGivenCases[] = {
    {"Index1", 1, 5000, 1, "00001388", 19200, true},
    {"Index2", 2, 10000, 2, "00002710", 19200, true},
    {"Index12", 12, 250000, 12, "0003D090", 3000000, true},
    {"IndexMinus1", -1, 250000, -1, "0003D090", 3000000, true},  // answered, yet reads as not found
    {"OtherRate", 7, 250000, -1, "0001E848", 3000000, false},
};

class BootEntryGivenRate : public testing::TestWithParam<GivenCase> {};

TEST_P(BootEntryGivenRate, ReturnsTheIndexGivenWhenAnswered) {
  const GivenCase& c = GetParam();
  Rig rig(Device(c.device_rate));
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.worker->Search_Slave(c.index), c.result);
  // Exactly one rate line precedes the 1 Mbit/s one, so a given index, even -1 or one the device
  // misses, never falls back to a search.
  EXPECT_EQ(RateLines(rig.sim), (std::vector<std::string>{c.set_up_rate, "000F4240"}));
  EXPECT_EQ(rig.sim.SerialRate(), c.serial_rate);
  EXPECT_EQ(rig.sim.InBoot(), c.device_in_boot);
}

INSTANTIATE_TEST_SUITE_P(Table, BootEntryGivenRate, testing::ValuesIn(kGivenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 0 searches. After the leading 250 kbit/s line, candidate rates from 20 kbit/s upward are
// tried, each followed by the 1 Mbit/s line, and the device at 125 kbit/s answers on the fifth,
// giving index 7.
TEST(BootEntry, SearchFindsTheDeviceAtItsRate) {
  Rig rig(Device(125000));
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.worker->Search_Slave(0), 7);
  EXPECT_EQ(RateLines(rig.sim),
            (std::vector<std::string>{"0003D090", "00004E20", "000F4240", "0000C350", "000F4240", "0000F424",
                                      "000F4240", "000186A0", "000F4240", "0001E848", "000F4240"}));
  // Each rate tried costs 70 pumps, and the answered one adds the single in-boot wait pump: 5 × 70
  // + 1 = 351.
  EXPECT_EQ(rig.pump.calls, 5 * 70 + 1);
}

TEST(BootEntry, SearchWithoutDeviceTriesTwentyKbitToOneMbit) {
  Rig rig(Device(5000), can_test::NoAnswerTiming());  // 5 kbit/s is never searched
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.worker->Search_Slave(0), -1);
  // The leading 250 kbit/s line comes first, then nine candidates from 20 kbit/s to 1 Mbit/s, each
  // followed by the 1 Mbit/s switch.
  std::vector<std::string> expected = {"0003D090"};
  for (const char* rate : {"00004E20", "0000C350", "0000F424", "000186A0", "0001E848", "0003D090", "0007A120",
                           "000C3500", "000F4240"}) {
    expected.push_back(rate);
    expected.push_back("000F4240");
  }
  EXPECT_EQ(RateLines(rig.sim), expected);
  // Nine rates at 70 pumps each, with no in-boot wait because nothing answered.
  EXPECT_EQ(rig.pump.calls, 9 * 70);
  EXPECT_FALSE(rig.sim.InBoot());
}

// One in-boot answer case: whether the simulator echoes the closing frame, how many in-boot
// reports it sends, whether a blank line follows the PR head, and how it answers.
struct InBootCase {
  const char* name;
  bool echo;
  int reports;
  bool blank_after_pr;
  CanDeviceSimulator::Answers answers;
  int result;
};

// Only two reports, or an echo plus one report, give index 11. A lone report, a blank after the
// head, silence or a wrong answer all give -1.
const InBootCase kInBootCases[] = {
    {"TwoReports", false, 2, false, CanDeviceSimulator::Answers::kNormal, 11},
    {"EchoAndOneReport", true, 1, false, CanDeviceSimulator::Answers::kNormal, 11},
    {"OneReportAlone", false, 1, false, CanDeviceSimulator::Answers::kNormal, -1},
    {"BlankAfterHead", true, 2, true, CanDeviceSimulator::Answers::kNormal, -1},
    {"NoAnswer", true, 2, false, CanDeviceSimulator::Answers::kNone, -1},
    {"WrongAnswer", false, 2, false, CanDeviceSimulator::Answers::kWrong, -1},
};

class BootEntryInBoot : public testing::TestWithParam<InBootCase> {};

TEST_P(BootEntryInBoot, OneBatchDecides) {
  const InBootCase& c = GetParam();
  CanSimOptions options = Device(1000000);
  options.echo_closing = c.echo;
  options.in_boot_reports = c.reports;
  options.blank_after_pr = c.blank_after_pr;
  Rig rig(options);
  rig.sim.SetAnswers(c.answers);
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(rig.worker->Search_Slave(11), c.result);
}

INSTANTIATE_TEST_SUITE_P(Table, BootEntryInBoot, testing::ValuesIn(kInBootCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the default rig, GO_TO_APP switches to 1 Mbit/s, then sends the go command in two frames
// and a closing frame, and the device leaves its boot loader exactly once.
TEST(BootEntry, GoToApplicationLeavesTheBootLoader) {
  Rig rig;
  ASSERT_TRUE(rig.Connect());
  EXPECT_TRUE(rig.worker->GO_TO_APP());
  EXPECT_EQ(Texts(rig.sim), (std::vector<std::string>{"BAUDRATE_CAN=000F4240",
                                                      "SEND_PACKET=22055000303030303030303008",
                                                      "SEND_PACKET=22055008303031343030303008",
                                                      "SEND_PACKET=220559FE303431303030303008"}));
  EXPECT_EQ(rig.sim.GoToAppCount(), 1);
  EXPECT_FALSE(rig.sim.InBoot());
}

// The handler asks to stop on the first pump, which falls inside the first candidate rate, so the
// search returns -1 after one pump and no 1 Mbit/s line follows the 20 kbit/s one.
TEST(BootEntry, StopRequestedFromAPumpedHandlerEndsTheSearch) {
  Rig rig(Device(1000000));
  ASSERT_TRUE(rig.Connect());
  rig.pump.on_pump = [&] { rig.worker->RequestStop(); };
  EXPECT_EQ(rig.worker->Search_Slave(0), -1);
  EXPECT_EQ(rig.pump.calls, 1);
  EXPECT_EQ(RateLines(rig.sim), (std::vector<std::string>{"0003D090", "00004E20"}));
}

}  // namespace
