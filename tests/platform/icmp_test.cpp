/*
 * Tests the IPv4 echo helpers: parsing dotted address text, deciding whether a received packet is
 * the reply being waited for, the Internet checksum, and Echo run end to end. The pure functions
 * are driven by tables. ReplyPacket builds a correct wire-format reply, and each ReplyCase edits
 * it into one variant. The loopback tests work inside the namespace that
 * TESSLAR_ENTER_PRIVATE_NETWORK provides. There they bring loopback up and set sysctls that decide
 * whether the unprivileged datagram ICMP socket is allowed. They then check which socket kind Echo
 * used, or at which step it failed.
 */
#include "platform/icmp.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "support/net_namespace.h"

namespace {

using platform::Ipv4;

struct AddressCase {
  const char* text;
  std::optional<Ipv4> address;
};

// Each part may have leading zeros, surrounding spaces and a plus sign. Hex, a '$' prefix, values
// above 255, a minus sign, empty parts and a count other than four are all rejected. The last row
// must fail rather than wrap around when it overflows.
const AddressCase kAddresses[] = {
    {"192.168.2.205", Ipv4{192, 168, 2, 205}},
    {"0.0.0.0", Ipv4{0, 0, 0, 0}},
    {"255.255.255.255", Ipv4{255, 255, 255, 255}},
    {"192.168.002.010", Ipv4{192, 168, 2, 10}},  // leading zeros are decimal
    {" 10 . 0 . 0 . 1 ", Ipv4{10, 0, 0, 1}},
    {"+1.2.3.4", Ipv4{1, 2, 3, 4}},
    {"1.2.3.256", std::nullopt},
    {"1.2.3.-1", std::nullopt},
    {"0x0A.0.0.1", std::nullopt},
    {"$A.0.0.1", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1.2.3.4.5", std::nullopt},
    {"1.2.3.", std::nullopt},
    {"1..3.4", std::nullopt},
    {"a.2.3.4", std::nullopt},
    {"localhost", std::nullopt},
    {"", std::nullopt},
    {"99999999999.1.1.1", std::nullopt},
};

TEST(Ipv4Text, PartsFollowTheDecimalRule) {
  for (const AddressCase& c : kAddresses) {
    EXPECT_EQ(platform::ParseIpv4(c.text), c.address) << '"' << c.text << '"';
  }
}

// An echo reply as it comes off the wire: IPv4 header, then ICMP.
std::vector<uint8_t> ReplyPacket(const Ipv4& source, uint8_t type, uint16_t id, uint16_t sequence,
                                 std::size_t data_bytes) {
  // The checksum bytes 2 and 3 start at zero so the sum can be taken over the whole message. Id
  // and sequence are big-endian, so kId 0x1234 becomes the bytes 0x12, 0x34.
  std::vector<uint8_t> icmp = {type,
                               0,
                               0,
                               0,
                               static_cast<uint8_t>(id >> 8),
                               static_cast<uint8_t>(id),
                               static_cast<uint8_t>(sequence >> 8),
                               static_cast<uint8_t>(sequence)};
  // The payload repeats the digits '0' to '9', so 11 bytes give "01234567890".
  for (std::size_t i = 0; i < data_bytes; ++i) icmp.push_back(static_cast<uint8_t>('0' + i % 10));
  // The sum is stored big-endian into the two bytes that were zero while it was computed.
  const uint16_t sum = platform::InternetChecksum(icmp);
  icmp[2] = static_cast<uint8_t>(sum >> 8);
  icmp[3] = static_cast<uint8_t>(sum);
  // This is a 20-byte IPv4 header. 0x45 means version 4 with an IHL of 5 words, byte 8 is the TTL
  // of 64 and byte 9 is protocol 1 (ICMP). These 12 bytes, the 4 source bytes at offsets 12 to 15
  // and the 4 destination bytes at 16 to 19 make up 20.
  std::vector<uint8_t> packet = {0x45, 0, 0, 0, 0, 0, 0, 0, 64, 1, 0, 0};
  packet.insert(packet.end(), source.begin(), source.end());
  packet.insert(packet.end(), {127, 0, 0, 1});
  packet.insert(packet.end(), icmp.begin(), icmp.end());
  return packet;
}

// nullopt means the packet is rejected, and a number is the count of payload bytes reported. raw
// is the result for the full packet with the header flag true. datagram is the result for the
// bytes from offset 20 with the flag false.
struct ReplyCase {
  const char* name;
  void (*edit)(std::vector<uint8_t>& packet, Ipv4& from);
  std::optional<std::size_t> raw;       // with the IP header
  std::optional<std::size_t> datagram;  // the same bytes from the ICMP header on
};

constexpr Ipv4 kTarget{127, 0, 0, 1};
constexpr uint16_t kId = 0x1234;
constexpr uint16_t kSequence = 0xBEEF;

// In OtherSourceInHeader, byte 15 is the last source byte, so only the mode that sees the header
// rejects it. BadSum likewise fails only in raw mode. Byte 21 is the ICMP code. Cutting the packet
// to 27 bytes leaves 7 ICMP bytes, less than the 8-byte header. 0x4F claims a 60-byte header in a
// 39-byte packet. 0x44 claims 16 bytes, below the 20-byte minimum. 0x65 is version 6, and protocol
// 17 is not ICMP.
const ReplyCase kReplies[] = {
    {"Ours", [](std::vector<uint8_t>&, Ipv4&) {}, 11, 11},
    {"OwnRequest", [](std::vector<uint8_t>& p, Ipv4&) { p = ReplyPacket(kTarget, 8, kId, kSequence, 11); },
     std::nullopt, std::nullopt},
    {"Unreachable", [](std::vector<uint8_t>& p, Ipv4&) { p = ReplyPacket(kTarget, 3, kId, kSequence, 11); },
     std::nullopt, std::nullopt},
    {"OtherId", [](std::vector<uint8_t>& p, Ipv4&) { p = ReplyPacket(kTarget, 0, kId + 1, kSequence, 11); },
     std::nullopt, std::nullopt},
    {"OtherSequence", [](std::vector<uint8_t>& p, Ipv4&) { p = ReplyPacket(kTarget, 0, kId, kSequence - 1, 11); },
     std::nullopt, std::nullopt},
    {"OtherSender",
     [](std::vector<uint8_t>&, Ipv4& from) {
       // The packet is intact, but it reportedly came from another host, so both modes must reject
       // it.
       from = Ipv4{127, 0, 0, 2};
     },
     std::nullopt, std::nullopt},
    {"OtherSourceInHeader", [](std::vector<uint8_t>& p, Ipv4&) { p[15] = 9; }, std::nullopt, 11},
    {"NoData", [](std::vector<uint8_t>& p, Ipv4&) { p = ReplyPacket(kTarget, 0, kId, kSequence, 0); }, 0, 0},
    {"BadSum", [](std::vector<uint8_t>& p, Ipv4&) { p.back() ^= 1; }, std::nullopt, 11},
    {"CodeNotZero", [](std::vector<uint8_t>& p, Ipv4&) { p[21] = 1; }, std::nullopt, std::nullopt},
    {"ShortIcmp", [](std::vector<uint8_t>& p, Ipv4&) { p.resize(27); }, std::nullopt, std::nullopt},
    {"HeaderPastEnd", [](std::vector<uint8_t>& p, Ipv4&) { p[0] = 0x4F; }, std::nullopt, 11},
    {"HeaderTooShort", [](std::vector<uint8_t>& p, Ipv4&) { p[0] = 0x44; }, std::nullopt, 11},
    {"NotIpv4", [](std::vector<uint8_t>& p, Ipv4&) { p[0] = 0x65; }, std::nullopt, 11},
    {"NotIcmp", [](std::vector<uint8_t>& p, Ipv4&) { p[9] = 17; }, std::nullopt, 11},
    {"Empty", [](std::vector<uint8_t>& p, Ipv4&) { p.clear(); }, std::nullopt, std::nullopt},
};

class EchoReplyMatch : public testing::TestWithParam<ReplyCase> {};

TEST_P(EchoReplyMatch, AcceptsOnlyOurReply) {
  std::vector<uint8_t> packet = ReplyPacket(kTarget, 0, kId, kSequence, 11);
  Ipv4 from = kTarget;
  GetParam().edit(packet, from);
  const platform::EchoExpect expect{kTarget, kId, kSequence};
  // true says the bytes begin with the IPv4 header, as a raw socket delivers them.
  EXPECT_EQ(platform::MatchEchoReply(packet, true, from, expect), GetParam().raw);
  // A datagram socket hands over the ICMP part only.
  const std::span<const uint8_t> icmp =
      packet.size() >= 20 ? std::span<const uint8_t>(packet).subspan(20) : std::span<const uint8_t>();
  // Packets shorter than 20 bytes, such as Empty, are passed as an empty span.
  EXPECT_EQ(platform::MatchEchoReply(icmp, false, from, expect), GetParam().datagram);
}

INSTANTIATE_TEST_SUITE_P(Packets, EchoReplyMatch, testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes are summed as big-endian 16-bit words: 0x0001 + 0xF203 + 0xF4F5 + 0xF6F7 = 0x2DDF0.
// Folding the carry gives 0xDDF0 + 2 = 0xDDF2, and the function returns its complement. A single
// odd byte is padded with a zero low byte, giving 0x0100.
TEST(InternetChecksum, WorkedExampleOfRfc1071) {
  const std::vector<uint8_t> bytes = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  EXPECT_EQ(platform::InternetChecksum(bytes), static_cast<uint16_t>(~0xDDF2));
  const std::vector<uint8_t> odd = {0x01};
  EXPECT_EQ(platform::InternetChecksum(odd), static_cast<uint16_t>(~0x0100));
}

TEST(Echo, RefusesBeforeAnySocket) {
  // Unparsable text, the broadcast address, the all-zero address and a multicast address must all
  // fail at the "address" step.
  for (const char* address : {"999.1.1.1", "host", "1.2.3", "255.255.255.255", "0.0.0.0", "224.0.0.1"}) {
    try {
      platform::Echo(address, address);
      ADD_FAILURE() << address;
    } catch (const platform::IcmpError& error) {
      EXPECT_EQ(error.step(), "address") << address;
    }
  }
  // Payload one byte over kMaxEchoData is refused.
  EXPECT_THROW(platform::Echo("127.0.0.1", std::string(platform::kMaxEchoData + 1, 'x')), platform::IcmpError);
}

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class LoopbackEcho : public testing::Test {
 protected:
  static constexpr const char* kAddress = "127.0.0.1";
};

TEST_F(LoopbackEcho, DatagramSocketWhenTheGroupMayPing) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  ASSERT_TRUE(net->SetLoopbackUp(why)) << why;
  // A group range covering every gid lets this process open the datagram ICMP socket.
  ASSERT_TRUE(net->WriteSysctl("net/ipv4/ping_group_range", "0 2147483647", why)) << why;
  const platform::EchoReply reply = platform::Echo(kAddress, kAddress, 2000ms);
  EXPECT_TRUE(reply.replied);
  EXPECT_EQ(reply.socket_kind, platform::IcmpSocketKind::kDatagram);
  EXPECT_EQ(reply.data_bytes, std::string_view(kAddress).size());
}

TEST_F(LoopbackEcho, RawSocketWhenTheDatagramOneIsRefused) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  ASSERT_TRUE(net->SetLoopbackUp(why)) << why;
  // "1 0" is an empty range, so the datagram socket is refused and Echo must fall back to a raw
  // socket.
  ASSERT_TRUE(net->WriteSysctl("net/ipv4/ping_group_range", "1 0", why)) << why;
  const platform::EchoReply reply = platform::Echo(kAddress, kAddress, 2000ms);
  EXPECT_TRUE(reply.replied);
  EXPECT_EQ(reply.socket_kind, platform::IcmpSocketKind::kRaw);
  EXPECT_EQ(reply.data_bytes, std::string_view(kAddress).size());
  // A raw socket on loopback also receives the outgoing request, which must be counted and
  // skipped.
  EXPECT_GE(reply.discarded, 1u);  // our own request came by first
}

TEST_F(LoopbackEcho, HostThatIgnoresEchoesTimesOut) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  ASSERT_TRUE(net->SetLoopbackUp(why)) << why;
  // The kernel no longer answers echoes. With each socket kind, Echo must wait the full 300 ms and
  // then report no reply, without running long.
  ASSERT_TRUE(net->WriteSysctl("net/ipv4/icmp_echo_ignore_all", "1", why)) << why;
  for (const char* range : {"0 2147483647", "1 0"}) {
    ASSERT_TRUE(net->WriteSysctl("net/ipv4/ping_group_range", range, why)) << why;
    const Clock::time_point start = Clock::now();
    const platform::EchoReply reply = platform::Echo(kAddress, kAddress, 300ms);
    const auto took = Clock::now() - start;
    EXPECT_FALSE(reply.replied) << range;
    EXPECT_GE(took, 300ms) << range;
    EXPECT_LT(took, 1500ms) << range;
  }
}

// Loopback is left down here, so sending fails with a real errno under either socket kind.
TEST_F(LoopbackEcho, LoopbackDownIsAnError) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  for (const char* range : {"0 2147483647", "1 0"}) {
    ASSERT_TRUE(net->WriteSysctl("net/ipv4/ping_group_range", range, why)) << why;
    try {
      platform::Echo(kAddress, kAddress, 300ms);
      ADD_FAILURE() << "no error with " << range;
    } catch (const platform::IcmpError& error) {
      EXPECT_EQ(error.step(), "send") << range;
      EXPECT_NE(error.error_number(), 0) << range;
    }
  }
}

// Takes CAP_NET_RAW out of the calling thread's effective set, and back.
class WithoutRawSockets {
 public:
  // ok_ is set only when capset succeeded, so the destructor restores the capability only in that
  // case.
  WithoutRawSockets() { ok_ = Capabilities(false) == 0; }
  ~WithoutRawSockets() {
    if (ok_) Capabilities(true);
  }
  bool ok() const { return ok_; }

 private:
  // Header pid 0 names the calling thread, and version 3 uses two data words. CAP_NET_RAW (13)
  // lies in data[0]. Only the effective set changes, so the permitted set still allows the
  // capability to be raised again. The function returns 0 on success and -1 on failure.
  static int Capabilities(bool raw) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return -1;
    if (raw) {
      data[0].effective |= 1u << CAP_NET_RAW;
    } else {
      data[0].effective &= ~(1u << CAP_NET_RAW);
    }
    return static_cast<int>(::syscall(SYS_capset, &header, data));
  }
  bool ok_ = false;
};

TEST_F(LoopbackEcho, BothSocketsRefusedIsAnError) {
  TESSLAR_ENTER_PRIVATE_NETWORK(net);
  std::string why;
  ASSERT_TRUE(net->SetLoopbackUp(why)) << why;
  // With the datagram socket refused and CAP_NET_RAW dropped, neither socket can be opened, so the
  // error must come from the "socket" step with EPERM.
  ASSERT_TRUE(net->WriteSysctl("net/ipv4/ping_group_range", "1 0", why)) << why;
  const WithoutRawSockets no_raw;
  ASSERT_TRUE(no_raw.ok());
  try {
    platform::Echo(kAddress, kAddress, 300ms);
    ADD_FAILURE() << "no error";
  } catch (const platform::IcmpError& error) {
    EXPECT_EQ(error.step(), "socket");
    EXPECT_EQ(error.error_number(), EPERM);
  }
}

}  // namespace
