/*
 * Tests the lines sent to the CAN adapter over its serial port: the CAN rate and serial baud
 * chosen by an index, the BAUDRATE_CAN line, the two receive-map lines, and SEND_PACKET frame
 * lines and their decoding back into bytes. Table cases run through TestWithParam and are named
 * after each case. The port tests share one EventLog between the fake sleeper and the fake port,
 * so purges and writes appear in the order they were made.
 */
#include "can_updater/adapter_lines.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using can_updater::FrameData;

struct RateCase {
  int index;
  std::optional<uint32_t> rate;
  const char* line;  // rate line at boot entry: 250,000 bit/s outside 1..11
  uint32_t serial_baud;
};

// Indexes 1 to 11 each have a rate. Indexes 0, 12 and -1 have none, and their line falls back to
// kDefaultCanRate, the same line index 8 gives. Serial baud is 19200 only for indexes 1 and 2, and
// 3000000 for every other index, including those out of range.
const RateCase kRateCases[] = {
    {1, 5000, "BAUDRATE_CAN=00001388", 19200},       {2, 10000, "BAUDRATE_CAN=00002710", 19200},
    {3, 20000, "BAUDRATE_CAN=00004E20", 3000000},    {4, 50000, "BAUDRATE_CAN=0000C350", 3000000},
    {5, 62500, "BAUDRATE_CAN=0000F424", 3000000},    {6, 100000, "BAUDRATE_CAN=000186A0", 3000000},
    {7, 125000, "BAUDRATE_CAN=0001E848", 3000000},   {8, 250000, "BAUDRATE_CAN=0003D090", 3000000},
    {9, 500000, "BAUDRATE_CAN=0007A120", 3000000},   {10, 800000, "BAUDRATE_CAN=000C3500", 3000000},
    {11, 1000000, "BAUDRATE_CAN=000F4240", 3000000}, {0, std::nullopt, "BAUDRATE_CAN=0003D090", 3000000},
    {12, std::nullopt, "BAUDRATE_CAN=0003D090", 3000000}, {-1, std::nullopt, "BAUDRATE_CAN=0003D090", 3000000},
};

class CanAdapterRates : public testing::TestWithParam<RateCase> {};

TEST_P(CanAdapterRates, IndexGivesRateLineAndSerialBaud) {
  const RateCase& c = GetParam();
  EXPECT_EQ(can_updater::CanRateOfIndex(c.index), c.rate);
  // Goes through value_or as a caller would, so an index with no rate checks the default rate's
  // line.
  EXPECT_EQ(can_updater::BaudrateLine(can_updater::CanRateOfIndex(c.index).value_or(can_updater::kDefaultCanRate)),
            c.line);
  EXPECT_EQ(can_updater::SerialBaudOfIndex(c.index), c.serial_baud);
}

INSTANTIATE_TEST_SUITE_P(Table, CanAdapterRates, testing::ValuesIn(kRateCases), [](const auto& info) {
  // Generated test names may hold only letters, digits and underscores, so -1 is spelled out.
  return info.param.index < 0 ? std::string("IndexMinus1") : "Index" + std::to_string(info.param.index);
});

// Both lines are 520 characters. MAPPA29 has an 8-character prefix, 8 more digits, then 504 F.
// MAPPA11 has its prefix followed by 512 zeros.
TEST(CanAdapterLines, ReceiveMapsAre520Characters) {
  const std::string map29 = can_updater::Mappa29Line();
  ASSERT_EQ(map29.size(), 520u);
  EXPECT_EQ(map29.substr(0, 16), "MAPPA29=01000000");
  EXPECT_EQ(map29.find_first_not_of('F', 16), std::string::npos);
  const std::string map11 = can_updater::Mappa11Line();
  ASSERT_EQ(map11.size(), 520u);
  EXPECT_EQ(map11.substr(0, 8), "MAPPA11=");
  EXPECT_EQ(map11.find_first_not_of('0', 8), std::string::npos);
}

// The 9-character array holds 8 characters plus the terminator; only the 8 characters become frame
// bytes.
FrameData Text(const char (&text)[9]) {
  FrameData data;
  for (int i = 0; i < 8; ++i) data[i] = static_cast<uint8_t>(text[i]);
  return data;
}

struct FrameCase {
  const char* name;
  uint32_t id;
  FrameData data;
  const char* line;
};

// Data is written as two 4-byte words, each with its bytes reversed, as ByteOrder shows: 00 11 22
// 33 44 55 66 AB becomes 33221100 then AB665544. So the text "00008000" (bytes 30 30 30 30 38 30
// 30 30) is written as 3030303030303038.
const FrameCase kFrameCases[] = {
    {"ReadFirstFrame", 0x22055000, Text("00008000"), "SEND_PACKET=22055000303030303030303808\r\n"},
    {"ReadSecondFrame", 0x22055008, Text("03004000"), "SEND_PACKET=22055008303033303030303408\r\n"},
    {"ClosingFrame", 0x220559FE, Text("01400000"), "SEND_PACKET=220559FE303431303030303008\r\n"},
    {"Wake", 0x2FFFFFFF, FrameData{}, "SEND_PACKET=2FFFFFFF000000000000000008\r\n"},
    {"ByteOrder", 0x00000001, FrameData{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xAB},
     "SEND_PACKET=0000000133221100AB66554408\r\n"},
};

class CanAdapterFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(CanAdapterFrames, LineIs40BytesInWireOrderAndDecodesBack) {
  const FrameCase& c = GetParam();
  const auto line = can_updater::FrameLine(c.id, c.data);
  EXPECT_EQ(std::string(line.data(), line.size()), c.line);
  FrameData back{};
  // The data digits start at offset 20, after the 12 characters of SEND_PACKET= and the 8 of the
  // identifier. Two more characters and CR LF make up the 40 bytes.
  ASSERT_TRUE(can_updater::DecodeFrameDigits(std::string_view(c.line).substr(20, 16), back));
  EXPECT_EQ(back, c.data);
}

INSTANTIATE_TEST_SUITE_P(Table, CanAdapterFrames, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanAdapterLines, FrameDigitsRejectShortAndNonHex) {
  FrameData data{};
  // Fifteen digits is one short of sixteen; in the next call, G is not a hex digit.
  EXPECT_FALSE(can_updater::DecodeFrameDigits("303030303030303", data));
  EXPECT_FALSE(can_updater::DecodeFrameDigits("30303030303030G0", data));
  EXPECT_TRUE(can_updater::DecodeFrameDigits("abcdef0123456789", data));  // case only matters in identifiers
}

TEST(CanAdapterLines, CommandLinePurgesOutputThenInputAndWritesOnce) {
  can_test::EventLog log;
  can_test::FakeSleeper sleeper(&log);
  can_test::FakePort port(sleeper, &log);
  // This stale input must be gone once the input purge has run.
  port.input = "stale";
  can_updater::SendCommandLine(port, "DISABLE BIN MODE");
  EXPECT_EQ(log.events, (std::vector<std::string>{"PO", "PI", "WDISABLE BIN MODE\r\n"}));
  EXPECT_TRUE(port.input.empty());

  log.events.clear();
  can_updater::SendCommandLine(port, can_updater::Mappa29Line());
  ASSERT_EQ(log.events.size(), 3u);
  // MAPPA29's 520 characters, plus CR LF, plus the W the log puts before each write, give 523.
  EXPECT_EQ(log.events[2].size(), 1 + 522u);  // the longest line sent

  // A 599-character line goes through; a 600-character line throws length_error.
  EXPECT_NO_THROW(can_updater::SendCommandLine(port, std::string(599, 'A')));
  EXPECT_THROW(can_updater::SendCommandLine(port, std::string(600, 'A')), std::length_error);
}

TEST(CanAdapterLines, FrameIsOneWriteWithoutPurges) {
  can_test::EventLog log;
  can_test::FakeSleeper sleeper(&log);
  can_test::FakePort port(sleeper, &log);
  // Unlike a command line, a frame leaves only the write in the log.
  can_updater::SendFrame(port, 0x2FFFFFFF, FrameData{});
  EXPECT_EQ(log.events, (std::vector<std::string>{"WSEND_PACKET=2FFFFFFF000000000000000008\r\n"}));
}

}  // namespace
