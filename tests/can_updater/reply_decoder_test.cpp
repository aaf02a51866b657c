/*
 * Checks the three parsers of the adapter's text replies: DecodeReadReply turns "PR=" reports into
 * memory bytes, IsWriteAcknowledged looks for an acknowledgement, and IsInBoot judges a
 * boot-loader answer. Most replies are built by R, which mimics the adapter's reordering, so each
 * report of eight payload characters yields four memory bytes. In the tables, reports from other
 * ids, or from 220559FF written in lower case, are skipped without shifting the bytes that are
 * taken.
 */
#include "can_updater/reply_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A report as the adapter writes it: 8 payload characters, the wire order
// applied by hand (characters 4, 3, 2, 1, then 8, 7, 6, 5).
std::string R(const std::string& payload, const char* id = "220559FF", const char* sep = " ") {
  // Each payload character is taken in this order and written as two hex digits of its character
  // code, giving sixteen digits per report.
  static const int order[] = {3, 2, 1, 0, 7, 6, 5, 4};
  std::string digits;
  for (const int i : order) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(payload[static_cast<std::size_t>(i)]));
    digits += pair;
  }
  // A report is "PR=", the id, a separator, the digits, then " 8" and CR LF.
  return std::string("PR=") + id + sep + digits + " 8\r\n";
}

// Report i carries 0x01020304 × (i+1) as eight hex digits, e.g. 01020304 then 02040608, so count
// reports give 4 × count bytes.
std::string Reports(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char payload[9];
    std::snprintf(payload, sizeof payload, "%08X", 0x01020304u * static_cast<unsigned>(i + 1));
    text += R(payload);
  }
  return text;
}

// The hand-written first report gives bytes 0 to 3, and R("9ABCDEF0") gives bytes 4 to 7.
TEST(CanReplyDecoder, PinnedReportGivesTheMemoryBytes) {
  std::array<uint8_t, 129> out{};
  ASSERT_TRUE(can_updater::DecodeReadReply("PR=220559FF 3433323138373635" + R("9ABCDEF0"), 8, out));
  EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 8)),
            (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}));
}

struct DecodeCase {
  const char* name;
  std::string reply;
  std::size_t n;
  bool ok;
};

// Sixteen reports give exactly 64 bytes; fifteen give only 60 and fail, and a seventeenth is
// ignored. Foreign ids, lower-case ids and unrelated lines are skipped. Blanks after "PR=" and any
// separator after the id are accepted. Fewer than sixteen digits, a report cut short by the next
// one, or a non-hex character fails the decode.
const DecodeCase kDecodeCases[] = {
    {"SixteenReportsFor64", Reports(16), 64, true},
    {"FifteenReportsFor64", Reports(15), 64, false},
    {"SeventeenReportsFor64", Reports(17), 64, true},
    {"ForeignReportsSkipped",
     R("AAAAAAAA", "220559FE") + R("00010203") + "junk\r\n" + R("BBBBBBBB", "22055AFF") + R("04050607") +
         R("08090A0B") + R("0C0D0E0F"),
     16, true},
    {"LowerCaseIdIsForeign", R("00010203", "220559ff") + Reports(4), 16, true},
    {"OnlyLowerCaseIds", R("00010203", "220559ff") + R("00010203", "220559ff"), 8, false},
    {"BlanksAfterHeadSkipped", "PR=   220559FF:3433323138373635", 4, true},
    {"AnySeparator", "PR=220559FF\t3433323138373635", 4, true},
    {"FifteenDigits", "PR=220559FF 343332313837363", 4, false},
    {"ShortBeforeNextReport", "PR=220559FF 34333231PR=220559FF 3433323138373635", 4, false},
    {"NonHexDigit", "PR=220559FF 343332313837363G", 4, false},
    {"NonHexPayload", R("1234567G"), 4, false},
    {"NothingFromTheBootLoader", "OK\r\nOK\r\n", 4, false},
};

class CanReplyDecoderTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(CanReplyDecoderTable, ReadReply) {
  std::array<uint8_t, 129> out{};
  EXPECT_EQ(can_updater::DecodeReadReply(GetParam().reply, GetParam().n, out), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Table, CanReplyDecoderTable, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A foreign report between two good ones leaves no gap: the bytes come out as 0 to 7.
TEST(CanReplyDecoder, ForeignReportsKeepTheOrder) {
  std::array<uint8_t, 129> out{};
  ASSERT_TRUE(can_updater::DecodeReadReply(R("00010203") + R("FFFFFFFF", "220559FE") + R("04050607"), 8, out));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], i);
}

// Sixteen bytes are asked for but out holds eight, so the decode must fail rather than write past
// it.
TEST(CanReplyDecoder, NeverWritesPastTheBuffer) {
  std::array<uint8_t, 8> out{};
  EXPECT_FALSE(can_updater::DecodeReadReply(Reports(4), 16, out));  // more than out holds
}

struct AckCase {
  const char* name;
  std::string reply;
  bool acknowledged;
};

// "O.K." must appear whole within one upper-case 220559FF report, before or after NUL or zero
// bytes. An earlier short or non-hex report does not hide a later good one. An O.K. split over two
// reports, a refusal or an empty reply is not acknowledged.
const AckCase kAckCases[] = {
    {"OkAndNul", "PR=220559FF 2E4B2E4F00000000", true},
    {"OkAndZeros", "PR=220559FF 2E4B2E4F30303030", true},
    {"NulBeforeOk", R(std::string("\0\0\0\0O.K.", 8)), true},
    {"FromLengthId", "PR=220559FE 2E4B2E4F00000000", false},
    {"LowerCaseId", "PR=220559ff 2E4B2E4F00000000", false},
    {"Refused", R("ERR.0000"), false},
    {"ShortReportThenOk", "PR=220559FF 2E4B\r\n" + R("O.K.0000"), true},
    {"NonHexReportThenOk", "PR=220559FF 2E4B2E4FXX000000\r\n" + R("xxO.K.xx"), true},
    {"OkSplitOverReports", R("00000O.K") + R(".0000000"), false},
    {"Nothing", "", false},
};

class CanWriteAck : public testing::TestWithParam<AckCase> {};

TEST_P(CanWriteAck, Table) { EXPECT_EQ(can_updater::IsWriteAcknowledged(GetParam().reply), GetParam().acknowledged); }

INSTANTIATE_TEST_SUITE_P(Table, CanWriteAck, testing::ValuesIn(kAckCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct InBootTestCase {
  const char* name;
  std::string batch;
  bool in_boot;
};

// Only the second report is judged: it must begin "PR=220559FF" directly, in upper case and
// complete, while the first may be anything. A lone 220559FF report, or a batch with no report, is
// not in boot.
const InBootTestCase kInBootTestCases[] = {
    {"EchoThenBootLoader", "PR=220559FE 3034313030303030\r\nPR=220559FF 3030303030303030\r\n", true},
    {"SecondReportAlone", "PR=220559FF 3030303030303030\r\n", false},
    {"FirstNotExamined", "PR=garbage\r\nPR=220559FF", true},
    {"SecondFromAnotherId", "PR=220559FF 30\r\nPR=220559FE 30\r\n", false},
    {"BlankAfterSecondHead", "PR=220559FE 30\r\nPR= 220559FF 30\r\n", false},
    {"LowerCaseSecond", "PR=220559FE 30\r\nPR=220559ff 30\r\n", false},
    {"SecondCutShort", "PR=220559FE 30\r\nPR=220559F", false},
    {"NoReport", "OK\r\n", false},
};

class CanInBootTest : public testing::TestWithParam<InBootTestCase> {};

TEST_P(CanInBootTest, Table) { EXPECT_EQ(can_updater::IsInBoot(GetParam().batch), GetParam().in_boot); }

INSTANTIATE_TEST_SUITE_P(Table, CanInBootTest, testing::ValuesIn(kInBootTestCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
