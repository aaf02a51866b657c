#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/icmp.h"

// Packets as the raw and the datagram socket hand them over, matched against
// a fixed expectation (the corpus packets are built for it). A crash, a
// sanitizer report or a data length past the packet is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> packet(data, size);
  const platform::Ipv4 target{127, 0, 0, 1};
  const platform::EchoExpect expect{target, 0x1234, 0x0001};
  for (const bool with_ip_header : {true, false}) {
    const auto bytes = platform::MatchEchoReply(packet, with_ip_header, target, expect);
    if (bytes && *bytes + (with_ip_header ? 28u : 8u) > size) std::abort();
  }
  (void)platform::ParseIpv4(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
