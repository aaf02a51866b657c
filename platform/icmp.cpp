/*
 * Sends one ICMP echo request to a dotted IPv4 host address and waits, up to a deadline, for the
 * matching reply. Echo checks the address and data, opens an ICMP datagram socket or falls back to
 * a raw one, builds the request with an identifier and a process-wide sequence number, and sends
 * it. On a datagram socket the kernel sets the identifier itself, so Echo reads it back with
 * getsockname before waiting; on a raw socket a random identifier is used. Every packet received
 * goes to MatchEchoReply, which strips and checks the IPv4 header on a raw socket and compares
 * type, code, identifier and sequence; anything else is counted as discarded.
 */
#include "platform/icmp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/int_text.h"
#include "platform/text.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kEchoReply = 0;
constexpr uint8_t kEchoRequest = 8;
// Type and code one byte each, then checksum, identifier and sequence two bytes each in network
// order; kMinIpHeader is an IPv4 header without options.
constexpr std::size_t kIcmpHeader = 8;
constexpr std::size_t kMinIpHeader = 20;
constexpr uint8_t kProtocolIcmp = 1;

// Owns one descriptor and closes it on every way out of scope, a throw included; copying is
// deleted so only one owner closes it, and a negative value owns nothing.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string SystemText(int error_number) { return std::strerror(error_number); }

// Big-endian word at offset at; the caller makes sure at + 1 is inside bytes.
uint16_t Read16(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

uint16_t RandomWord() {
  uint16_t word = 0;
  // With GRND_NONBLOCK, getrandom fails rather than waits; then, or on a short read, the process
  // id mixed with the clock ticks is used.
  if (::getrandom(&word, sizeof word, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof word)) {
    word = static_cast<uint16_t>(::getpid() ^ Clock::now().time_since_epoch().count());
  }
  return word;
}

uint16_t NextSequence() {
  // Starts once from a random word; the atomic increment gives concurrent calls distinct values
  // and wraps from 65535 to 0.
  static std::atomic<uint16_t> sequence{RandomWord()};
  return ++sequence;
}

// Limited broadcast, "this network" and multicast reach no single host.
bool IsHostAddress(const Ipv4& address) {
  if (address == Ipv4{0, 0, 0, 0} || address == Ipv4{255, 255, 255, 255}) return false;
  return address[0] < 224 || address[0] > 239;
}

int RemainingMs(Clock::time_point deadline) {
  // Rounded up, so the wait lasts at least its time-out.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Capped at 2^30 so the int cast cannot overflow; a deadline 1.2 ms away gives 2.
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// The datagram socket first; the raw one only where that one is refused.
int OpenSocket(IcmpSocketKind& kind) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd >= 0) {
    kind = IcmpSocketKind::kDatagram;
    return fd;
  }
  const int datagram_error = errno;
  // Only a refusal falls back to the raw socket; any other error, such as running out of
  // descriptors, is thrown at once.
  if (datagram_error != EACCES && datagram_error != EPERM && datagram_error != EPROTONOSUPPORT) {
    throw IcmpError("ICMP socket: " + SystemText(datagram_error), datagram_error, "socket");
  }
  fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    const int raw_error = errno;
    // The message names both errors; error_number is the raw socket's.
    throw IcmpError("no right to send ICMP (datagram socket: " + SystemText(datagram_error) +
                        ", raw socket: " + SystemText(raw_error) + ")",
                    raw_error, "socket");
  }
  kind = IcmpSocketKind::kRaw;
  return fd;
}

}  // namespace

IcmpError::IcmpError(const std::string& what, int error_number, std::string step)
    : std::runtime_error(what), error_number_(error_number), step_(std::move(step)) {}

std::optional<uint8_t> ParseAddressPart(std::string_view text) {
  const std::optional<int32_t> value = ParseDecimalText(Trim(text));
  // Negative values fail here, after the trim and the decimal rule.
  if (!value || *value < 0 || *value > 255) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

std::optional<Ipv4> ParseIpv4(std::string_view text) {
  text = Trim(text);
  Ipv4 address{};
  for (std::size_t i = 0; i < address.size(); ++i) {
    const std::size_t dot = text.find('.');
    const bool last = i + 1 == address.size();
    // A dot must follow each of the first three parts and none the fourth: "1.2.3" fails at the
    // third part, "1.2.3.4.5" at the fourth, and an empty part fails to parse.
    if (last != (dot == std::string_view::npos)) return std::nullopt;
    const std::optional<uint8_t> part = ParseAddressPart(text.substr(0, dot));
    if (!part) return std::nullopt;
    address[i] = *part;
    if (!last) text.remove_prefix(dot + 1);
  }
  return address;
}

uint16_t InternetChecksum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  std::size_t i = 0;
  // A trailing odd byte counts as the high byte of a word whose low byte is zero. For 08 00 00 00
  // 00 01 00 01 the sum is 0x0802 and the result 0xF7FD; a packet carrying its correct checksum
  // gives 0.
  for (; i + 1 < bytes.size(); i += 2) sum += Read16(bytes, i);
  if (i < bytes.size()) sum += static_cast<uint32_t>(bytes[i]) << 8;
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

std::optional<std::size_t> MatchEchoReply(std::span<const uint8_t> packet, bool with_ip_header, const Ipv4& from,
                                          const EchoExpect& expect) {
  // The sender must be the target before any byte is examined.
  if (from != expect.target) return std::nullopt;
  std::span<const uint8_t> icmp = packet;
  if (with_ip_header) {
    if (packet.size() < kMinIpHeader || (packet[0] >> 4) != 4) return std::nullopt;
    // The low nibble counts 32-bit words: 0x45 gives 20 bytes; byte 9 is the protocol and bytes
    // 12..15 the source address.
    const std::size_t header = static_cast<std::size_t>(packet[0] & 0x0F) * 4;
    if (header < kMinIpHeader || header > packet.size() || packet[9] != kProtocolIcmp) return std::nullopt;
    if (!std::equal(expect.target.begin(), expect.target.end(), packet.begin() + 12)) return std::nullopt;
    icmp = packet.subspan(header);
    // The kernel checks the sum only for what it delivers to datagram sockets.
    if (icmp.size() >= kIcmpHeader && InternetChecksum(icmp) != 0) return std::nullopt;
  }
  if (icmp.size() < kIcmpHeader || icmp[0] != kEchoReply || icmp[1] != 0) return std::nullopt;
  if (Read16(icmp, 4) != expect.id || Read16(icmp, 6) != expect.sequence) return std::nullopt;
  // A 28-byte raw packet with a 20-byte header leaves 8 ICMP bytes, so 0 data bytes.
  return icmp.size() - kIcmpHeader;
}

EchoReply Echo(std::string_view address, std::string_view data, std::chrono::milliseconds timeout) {
  const std::optional<Ipv4> target = ParseIpv4(address);
  // error_number 0 marks a check before any system call; the quoted text is cut to 64 characters.
  if (!target) throw IcmpError("not an IPv4 address: \"" + std::string(address.substr(0, 64)) + "\"", 0, "address");
  if (!IsHostAddress(*target)) throw IcmpError("not a host address: " + std::string(address), 0, "address");
  if (data.size() > kMaxEchoData) throw IcmpError("echo data too long", 0, "data");

  EchoReply reply;
  // OpenSocket sets socket_kind; from here on a throw closes the socket.
  const Fd socket(OpenSocket(reply.socket_kind));
  const bool raw = reply.socket_kind == IcmpSocketKind::kRaw;

  // The identifier 0 on a datagram socket is only a placeholder, replaced after the send.
  EchoExpect expect{*target, raw ? RandomWord() : uint16_t{0}, NextSequence()};
  // Zero-filled, so the code byte and the checksum field are zero when the sum is taken.
  std::vector<uint8_t> request(kIcmpHeader + data.size());
  request[0] = kEchoRequest;
  request[4] = static_cast<uint8_t>(expect.id >> 8);
  request[5] = static_cast<uint8_t>(expect.id);
  request[6] = static_cast<uint8_t>(expect.sequence >> 8);
  request[7] = static_cast<uint8_t>(expect.sequence);
  std::copy(data.begin(), data.end(), request.begin() + kIcmpHeader);
  const uint16_t sum = InternetChecksum(request);  // the kernel sets its own on a datagram socket
  request[2] = static_cast<uint8_t>(sum >> 8);
  request[3] = static_cast<uint8_t>(sum);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  // Ipv4 holds the most significant byte first, already network order.
  std::memcpy(&to.sin_addr, target->data(), target->size());
  ssize_t sent;
  do {
    sent = ::sendto(socket.get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0) throw IcmpError("ICMP send: " + SystemText(errno), errno, "send");

  if (!raw) {
    // The kernel puts the socket's own identifier into the request.
    sockaddr_in own{};
    socklen_t length = sizeof own;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&own), &length) != 0) {
      throw IcmpError("ICMP socket name: " + SystemText(errno), errno, "socket");
    }
    // The kernel's identifier is the socket's local port, turned from network to host order.
    expect.id = ntohs(own.sin_port);
  }

  // Room for the largest IPv4 datagram, so no packet is cut short.
  std::vector<uint8_t> buffer(65536);
  const Clock::time_point deadline = Clock::now() + timeout;
  // A time-out of zero or less skips the wait and returns with replied false.
  for (int left = RemainingMs(deadline); left > 0; left = RemainingMs(deadline)) {
    pollfd waiting{socket.get(), POLLIN, 0};
    const int ready = ::poll(&waiting, 1, left);
    // An interrupted poll counts as nothing ready; the next pass recomputes the time left.
    if (ready < 0 && errno != EINTR) throw IcmpError("ICMP wait: " + SystemText(errno), errno, "receive");
    if (ready <= 0) continue;
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    // MSG_DONTWAIT keeps a wake-up without data from blocking past the deadline.
    const ssize_t got = ::recvfrom(socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&sender), &length);
    // An interrupted or empty read is retried without counting it; any other failed read falls
    // through and is counted as discarded, not thrown.
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (got >= 0 && length >= sizeof sender && sender.sin_family == AF_INET) {
      Ipv4 from{};
      std::memcpy(from.data(), &sender.sin_addr, from.size());
      const std::optional<std::size_t> bytes =
          MatchEchoReply(std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(got)), raw, from, expect);
      if (bytes) {
        reply.replied = true;
        reply.data_bytes = *bytes;
        return reply;
      }
    }
    ++reply.discarded;  // someone else's ICMP, our own request, or a queued error
  }
  // Deadline passed: replied stays false.
  return reply;
}

}  // namespace platform
