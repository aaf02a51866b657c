/*
 * Checks the hex text the boot protocol builds for read and write commands, how that text is cut
 * into eight-character frames and closed, and, through the fakes, the order of purges, frame
 * writes and pauses one command costs.
 */
#include "can_updater/command_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "can_updater/boot_protocol.h"
#include "can_updater/memory_map.h"
#include "fakes.h"

namespace {

using namespace can_updater;

// One command: reads carry a count, writes a byte block. An empty expected text means the
// formatter refused and returned length 0.
struct TextCase {
  const char* name;
  uint32_t address;
  uint8_t code;
  int count;                  // reads
  std::vector<uint8_t> data;  // writes
  bool write;
  const char* text;  // "" when refused
};

// These helpers copy the fixed-size records into vectors so the table rows can hold them.
std::vector<uint8_t> InfoRecord() {
  const auto r = FirmwareInfoRecord(0x008000, 0x048000, 0x01234567);
  return {r.begin(), r.end()};
}

std::vector<uint8_t> ProjectBytes() {
  const auto r = EncodeProjectRecord({250000, 250000, 0x55});
  return {r.begin(), r.end()};
}

std::vector<uint8_t> ProtectionWrite() {
  const auto r = ProtectionBytes(0x12345678);
  return {r.begin(), r.end()};
}

// A read's text is the address in eight hex digits, the code, then the count in four hex digits,
// so 64 gives 0040 and 16 gives 0010. A write instead carries its data bytes as hex after the
// header. An address of 0x1000000, a count of 0x10000 and a 153-byte block are each refused.
const TextCase kTextCases[] = {
    {"Read64", 0x008000, kReadMemory, 64, {}, false, "00008000030040"},
    {"InBootQuery", 0, kInBootQuery, 0, {}, false, "00000000500000"},
    {"GoToApplication", 0, kGoToApplication, 0, {}, false, "00000000410000"},
    {"ProtectionRead", kProtectionAddress, kReadMemory, 16, {}, false, "00078000030010"},
    {"InfoRecord", kFirmwareInfoAddress, kWriteInternalData, 0, InfoRecord(), true,
     "000781000B000C00800000008004006745230104"},
    {"ProtectionWrite", kProtectionAddress, kWriteInternalData, 0, ProtectionWrite(), true,
     "000780000B00041234567808"},
    {"ProjectRecord", kBankAddress, kWriteMemory, 0, ProjectBytes(), true,
     "0006800002001090D0030090D00300550000000000000055"},
    {"AddressTooLarge", 0x1000000, kReadMemory, 16, {}, false, ""},
    {"CountTooLarge", 0, kReadMemory, 0x10000, {}, false, ""},
    {"Write153Bytes", 0, kWriteMemory, 0, std::vector<uint8_t>(153, 1), true, ""},
};

class CanCommandText : public testing::TestWithParam<TextCase> {};

TEST_P(CanCommandText, Table) {
  const TextCase& c = GetParam();
  CommandText text;
  const std::size_t length = c.write ? FormatWriteCommand(text, 0, c.address, c.code, c.data)
                                     : FormatReadCommand(text, 0, c.address, c.code, c.count);
  EXPECT_EQ(std::string(text.data(), length), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, CanCommandText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write takes 14 header characters, two per byte and two more: 64 bytes give 14 + 128 + 2 = 144,
// which is 18 frames of eight. 152 bytes give 320, which fills the buffer.
TEST(CanCommandText, LongestWriteFillsTheBufferAndLastFrameIsZeroFilled) {
  CommandText text;
  std::vector<uint8_t> block(64, 0xA5);
  EXPECT_EQ(FormatWriteCommand(text, 0, 0x008040, kWriteMemory, block), 144u);
  EXPECT_EQ(FrameCount(144), 18u);
  EXPECT_EQ(FormatWriteCommand(text, 0, 0, kWriteMemory, std::vector<uint8_t>(152, 0xA5)), 320u);

  // A read's 14 characters need two frames; the second holds the last six characters padded with
  // "0".
  ASSERT_EQ(FormatReadCommand(text, 0, 0x008000, kReadMemory, 64), 14u);
  const FrameData second = CommandFrame(text, 1);
  EXPECT_EQ(std::string(second.begin(), second.end()), "03004000");  // six characters and two "0"
}

// The closing frame starts with the text length as three decimal digits, zeros after: 14 gives
// "014" then "00000".
TEST(CanCommandText, ClosingFrameCarriesTheLength) {
  for (const auto& [length, text] : {std::pair{14, "01400000"}, {24, "02400000"}, {40, "04000000"},
                                     {144, "14400000"}, {320, "32000000"}}) {
    const FrameData frame = ClosingFrame(static_cast<std::size_t>(length));
    EXPECT_EQ(std::string(frame.begin(), frame.end()), text) << length;
  }
}

// Purges come first, then each frame, with a 10 ms sleep between frames. After the last frame come
// two more 10 ms sleeps and an input purge, then the closing frame.
TEST(CanCommandText, FramesGoToConsecutiveIdsWithTheirPauses) {
  can_test::EventLog log;
  can_test::FakeSleeper sleeper(&log);
  can_test::FakePort port(sleeper, &log);
  can_test::CountingPump pump;
  const Timing timing;
  const std::atomic<bool> stop{false};
  BootProtocol protocol(port, sleeper, pump, timing, stop);
  ASSERT_TRUE(protocol.Write_Read_Command(0, 0x008000, kReadMemory, 64));
  EXPECT_EQ(log.events, (std::vector<std::string>{
                            "PO", "PI", "WSEND_PACKET=22055000303030303030303808\r\n", "S10000",
                            "WSEND_PACKET=22055008303033303030303408\r\n", "S10000", "S10000", "PI",
                            "WSEND_PACKET=220559FE303431303030303008\r\n"}));

  log.events.clear();
  // Write_Write_Command sends its bytes from buf_rd, so the block is filled there first.
  std::fill_n(protocol.buf_rd.begin(), 64, uint8_t{0x11});
  ASSERT_TRUE(protocol.Write_Write_Command(0, 0x008040, kWriteMemory, 64));
  std::vector<std::string> writes;
  for (const auto& event : log.events) {
    if (event[0] == 'W') writes.push_back(event.substr(1, 20));
  }
  // 64 bytes make 144 characters, which is 18 frames plus the closing one. Ids step by 8, so frame
  // 17 is at 0x5000 + 17 × 8 = 0x5088.
  ASSERT_EQ(writes.size(), 19u);
  EXPECT_EQ(writes.front(), "SEND_PACKET=22055000");
  EXPECT_EQ(writes[17], "SEND_PACKET=22055088");
  EXPECT_EQ(writes[18], "SEND_PACKET=220559FE");
  // 130 bytes exceed the block buffer, so the command is refused.
  EXPECT_FALSE(protocol.Write_Write_Command(0, 0x008040, kWriteMemory, 130));  // more than the block buffer
}

}  // namespace
