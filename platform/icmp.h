// ICMP echo to one IPv4 address: the unprivileged datagram ("ping") socket,
// else a raw socket where the system allows it. No name lookup, no broadcast.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A bad address, no socket allowed, or a failed send; error_number is 0 for
// the address checks.
class IcmpError : public std::runtime_error {
 public:
  IcmpError(const std::string& what, int error_number, std::string step);
  int error_number() const { return error_number_; }
  const std::string& step() const { return step_; }

 private:
  int error_number_;
  std::string step_;
};

using Ipv4 = std::array<uint8_t, 4>;

// One part of a dotted address: trimmed, then the decimal integer rule
// ("010" is ten, "0x0A" is no part), within 0..255.
std::optional<uint8_t> ParseAddressPart(std::string_view text);

// Exactly four parts separated by "." (the whole text trimmed first).
std::optional<Ipv4> ParseIpv4(std::string_view text);

enum class IcmpSocketKind { kDatagram, kRaw };

struct EchoReply {
  bool replied = false;        // our echo reply came before the deadline
  std::size_t data_bytes = 0;  // its bytes after the ICMP header
  IcmpSocketKind socket_kind = IcmpSocketKind::kDatagram;
  std::size_t discarded = 0;  // packets read and thrown away meanwhile
};

inline constexpr std::size_t kMaxEchoData = 1024;
inline constexpr std::chrono::milliseconds kEchoTimeout{5000};

// Sends one echo request carrying data to the address and waits for its reply
// until the time-out. Throws IcmpError for an address that is not a dotted
// quad of a host, data over kMaxEchoData, no socket allowed, a failed send.
EchoReply Echo(std::string_view address, std::string_view data, std::chrono::milliseconds timeout = kEchoTimeout);

// What the ping dialogs call; tests put a fake in its place.
using EchoFunction = std::function<EchoReply(std::string_view address, std::string_view data)>;

// The reply we wait for.
struct EchoExpect {
  Ipv4 target{};
  uint16_t id = 0;
  uint16_t sequence = 0;
};

// The packet as a socket hands it over: with the IPv4 header on a raw socket,
// from the ICMP header on a datagram socket; `from` is the sender recvfrom
// names. The data length when it is our echo reply; nothing for anything else.
std::optional<std::size_t> MatchEchoReply(std::span<const uint8_t> packet, bool with_ip_header, const Ipv4& from,
                                          const EchoExpect& expect);

// The one's-complement sum of RFC 1071, complemented.
uint16_t InternetChecksum(std::span<const uint8_t> bytes);

}  // namespace platform
