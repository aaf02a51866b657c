#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "can_updater/adapter_waits.h"
#include "can_updater/reply_decoder.h"

// Adapter bytes as the reply wait and the in-boot wait hand them on. A crash,
// a sanitizer report or a decode past its bound is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view reply = bytes.substr(0, can_updater::kReplyMax);
  for (const std::size_t n : {4u, 16u, 64u}) {
    std::array<uint8_t, 129> out{};
    const bool ok = can_updater::DecodeReadReply(reply, n, std::span<uint8_t>(out.data(), n));
    // Each decoded byte needs a whole report of at least 28 characters.
    if (ok && reply.size() < n / 4 * 28) std::abort();
  }
  (void)can_updater::IsWriteAcknowledged(reply);
  (void)can_updater::IsInBoot(bytes.substr(0, can_updater::kInBootMax));
  return 0;
}
