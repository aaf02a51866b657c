/*
 * Checks the communication form of one variant before it is saved, running the checks in a fixed
 * order and returning the first failure. A failure is either a language text index or a fixed
 * English text. Every box is parsed as a decimal integer, and anything else becomes -1, so it
 * fails any range that starts at 0 or above. The variant number picks the groups of checks, and
 * several variants share the same address checks. Variant 9 checks only the boxes of its chosen
 * BACnet type.
 */
#include "gateway/pargen_check.h"

#include <cstdint>
#include <string_view>

#include "core/language.h"
#include "platform/int_text.h"

namespace gateway {
namespace {

using Failure = std::optional<PargenCheckFailure>;

// -1 marks a text that is not a decimal integer; no range used here accepts it.
int64_t Decimal(const std::string& text) { return platform::ParseDecimalText(text).value_or(-1); }

// The 64-bit form of the decimal rule: ParseIntText64 without the
// hexadecimal prefixes, none of whose letters a decimal text holds.
std::optional<int64_t> ParseDecimalText64(std::string_view text) {
  // Any '$', 'x' or 'X' anywhere rejects the text outright.
  if (text.find_first_of("$xX") != std::string_view::npos) return std::nullopt;
  return platform::ParseIntText64(text);
}

bool InRange(const std::string& text, int64_t lo, int64_t hi) {
  const int64_t value = Decimal(text);
  return value >= lo && value <= hi;
}

Failure Text(int index) { return PargenCheckFailure{index, {}}; }
Failure Fixed(const char* text) { return PargenCheckFailure{kNoLangText, text}; }

// Four octet boxes one by one, each with its own text from first_text on.
Failure Octets(const std::array<std::string, 4>& boxes, int first_text) {
  for (int i = 0; i < 4; ++i) {
    if (!InRange(boxes[i], 0, 255)) return Text(first_text + i);
  }
  return std::nullopt;
}

Failure BacnetPort(const std::string& port) {
  // Port 10000 is refused as well as anything outside 0..65535, both with text 405.
  if (!InRange(port, 0, 65535) || Decimal(port) == 10000) return Text(405);
  return std::nullopt;
}

}  // namespace

std::string PargenCheckFailure::Message() const {
  return (text_index == kNoLangText ? std::string() : core::LangText(text_index)) + extra;
}

std::optional<PargenCheckFailure> Controllo_Dati(const PargenForm& f, int variant) {
  const int v = variant;
  // Runs for every variant, matching Profi_ID being stored for every variant.
  if (!InRange(f.pro_id, 1, 125)) return Text(68);

  if (v == 0) {
    // The 64-bit parse is needed because the range reaches 4294967295, beyond a 32-bit int. A text
    // that does not parse falls back to 4294967296, one above the limit, so it fails with text 69.
    const int64_t delay = ParseDecimalText64(f.answer_delay).value_or(4294967296);
    if (delay < 0 || delay > 4294967295) return Text(69);
  }

  if (v == 1 || v == 2 || v == 3 || v == 4 || v == 6 || v == 7) {
    if (auto failure = Octets(f.ip, 70)) return failure;
    if (auto failure = Octets(f.sm, 74)) return failure;
    // The gateway octets whether or not the gateway is in use.
    if (auto failure = Octets(f.gat, 78)) return failure;
  }

  if (v == 1 || v == 2 || v == 3) {
    if (!InRange(f.port, 0, 65535)) return Text(82);
    // Port 10000 is refused separately, after the range test, with its own text.
    if (Decimal(f.port) == 10000) return Text(83);
  }

  if (v == 2 || v == 3) {
    if (auto failure = Octets(f.comp_ip, 84)) return failure;
    if (!InRange(f.comp_port, 0, 65535)) return Text(88);
    // comp_port has just passed its range and port passed its own range above, so both are real
    // numbers here, not -1.
    if (Decimal(f.comp_port) == Decimal(f.port)) return Text(89);
    if (Decimal(f.comp_port) == 10000) return Text(90);
  }

  if (v == 4) {
    if (!InRange(f.nbyte_in, 0, 500)) return Text(91);
    if (!InRange(f.nbyte_out, 0, 500)) return Text(92);
  }

  if (v == 5 || v == 10) {
    if (!InRange(f.dn_id, 0, 63)) return Text(93);
    if (!InRange(f.dn_byte_in, 0, 455)) return Text(94);
    if (!InRange(f.dn_byte_out, 0, 455)) return Text(95);
  }

  // Variant 6 accepts exactly 34964 and no other port.
  if (v == 6 && Decimal(f.port) != 34964) return Text(96);

  if (v == 7) {
    if (auto failure = BacnetPort(f.port)) return failure;
    // The upper bound is inclusive, so 65536 passes.
    if (!InRange(f.bacnet_ident, 0, 65536)) return Text(406);
  }

  if (v == 8) {
    if (!InRange(f.canopen_id, 1, 127)) return Text(407);
    // The delay counts only when the network-operational box is ticked; otherwise any text passes.
    if (f.net_ope && !InRange(f.no_delay, 0, 255)) return Text(408);
    if (!InRange(f.sdo_timeout, 0, 100000)) return Text(409);
  }

  if (v == 0 || v == 5 || v == 8) {
    // The programming port reuses texts 70 and 74 of the address octets; these variants have no
    // other address group.
    if (auto failure = Octets(f.prog_ip, 70)) return failure;
    if (auto failure = Octets(f.prog_sm, 74)) return failure;
  }

  if (v == 9) {
    if (auto failure = Octets(f.ip, 70)) return failure;
    if (auto failure = Octets(f.sm, 74)) return failure;
    // Only the boxes the chosen type shows: a hidden box cannot be mended.
    if (f.bacnet_type == kBacnetTypeIp) {
      if (auto failure = BacnetPort(f.port)) return failure;
      if (!InRange(f.bacnet_ident, 0, 65536)) return Text(406);
    }
    // Both type checks use ==, so a type value that matches neither skips both blocks and only the
    // address octets are checked.
    if (f.bacnet_type == kBacnetTypeMstp) {
      if (!InRange(f.ser_mac, 0, 127)) return Fixed(kMstpMacText);
      if (!InRange(f.ser_max_master, 1, 127)) return Fixed(kMstpMaxMasterText);
      if (!InRange(f.ser_max_info_frames, 1, 255)) return Fixed(kMstpMaxInfoFramesText);
    }
  }
  return std::nullopt;
}

}  // namespace gateway
