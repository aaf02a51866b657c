// BuildImageHeader: the first 2,048 bytes of "bank.bin" from "pargen.xml"
// (and, in variants 0 and 1, the Modbus addresses of "Net_Profi.xml").
#include <array>
#include <initializer_list>
#include <string_view>

#include "image/byte_put.h"
#include "image/device_image.h"
#include "platform/file_place.h"
#include "platform/text_codec.h"

namespace core {
namespace {

// Indexed by "Profi_Baud" after truncation to 8 bits: index 0 gives 9600 and index 10 gives
// 115200, while any index from 11 to 255 (including -1, which becomes 255) gives
// kProfibusRateOther.
constexpr std::array<uint32_t, 11> kProfibusRates = {9600,   19200,   31250,   45450,   93750, 187500,
                                                     500000, 1500000, 3000000, 6000000, 115200};
constexpr uint32_t kProfibusRateOther = 1500000;
// Indexed by "Modbus_Baud", whose default index 7 picks 115200; an index of 8 or more gives
// kSerialRateOther.
constexpr std::array<uint32_t, 8> kSerialRates = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr uint32_t kSerialRateOther = 9600;
// The "CANopen_Baud" index is not truncated, so a negative value also reaches the fallback; the
// default index 5 gives 250000, the same as kCanopenRateOther.
constexpr std::array<uint32_t, 9> kCanopenRates = {10000,  20000,  50000,  100000, 125000,
                                                   250000, 500000, 800000, 1000000};
constexpr uint32_t kCanopenRateOther = 250000;
// The default "DN_Baud" index 2 picks 500000, the same rate as the fallback.
constexpr std::array<uint32_t, 3> kDeviceNetRates = {125000, 250000, 500000};
constexpr uint32_t kDeviceNetRateOther = 500000;

// Indexed directly by the variant when byte 59 is written, so the variant must lie in 0..10.
constexpr std::array<uint8_t, 11> kVariantCodes = {0x20, 0x40, 0x00, 0x04, 0x80, 0x18, 0xC0, 0xC0, 0x10, 0x20, 0x18};
// The six CANopen tables of variant 8 laid end to end from 0x056000.
constexpr std::array<uint32_t, 6> kCanopenTableAddresses = {0x56000, 0x5A000, 0x5E000, 0x60000, 0x62000, 0x63000};

// Written at header offset 52 for every variant, whatever port is configured.
constexpr uint16_t kKeptFreePort = 10000;
// The name field holds at most 16 UTF-16 units, one byte each, at offsets 344..359.
constexpr std::size_t kNameBytes = 16;

using Octets = std::array<uint8_t, 4>;
using Keys = std::array<const char*, 4>;
// Read in order for the four octets, so "Eth_IP1" becomes the first byte at offset 40.
constexpr Keys kIpKeys = {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"};
constexpr Keys kSmKeys = {"Eth_SM1", "Eth_SM2", "Eth_SM3", "Eth_SM4"};
constexpr Keys kGatKeys = {"Eth_GAT1", "Eth_GAT2", "Eth_GAT3", "Eth_GAT4"};
constexpr Keys kDestKeys = {"Eth_IP1_Dest", "Eth_IP2_Dest", "Eth_IP3_Dest", "Eth_IP4_Dest"};

// Linear membership test used to pick per-variant reads; an empty list gives false.
bool In(int variant, std::initializer_list<int> variants) {
  for (const int v : variants) {
    if (v == variant) return true;
  }
  return false;
}

template <std::size_t N>
uint32_t RateOf(const std::array<uint32_t, N>& table, int64_t index, uint32_t other) {
  return index >= 0 && index < static_cast<int64_t>(N) ? table[static_cast<std::size_t>(index)] : other;
}

// Keeps the low byte only: 300 becomes 44 and -1 becomes 255.
uint8_t Lo8(int64_t value) { return static_cast<uint8_t>(value); }
uint16_t Lo16(int64_t value) { return static_cast<uint16_t>(value); }

Octets RequiredOctets(const ValueReader& pargen, const Keys& keys) {
  // Every key is required, so one missing or non-numeric octet stops the composition with an error
  // naming that key.
  Octets octets{};
  for (std::size_t i = 0; i < 4; ++i) octets[i] = Lo8(pargen.Required(keys[i]));
  return octets;
}

// The UTF-16 code units of a UTF-8 text, as the name fields count characters.
std::vector<uint16_t> Utf16Units(std::string_view text) {
  std::vector<uint16_t> units;
  // Code points above 0xFFFF become a surrogate pair: U+1F600 gives cp = 0xF600, then 0xD83D and
  // 0xDE00.
  for (std::size_t i = 0; i < text.size();) {
    const platform::Utf8Char c = platform::Utf8CharAt(text, i);
    i += c.length;
    if (c.code_point > 0xFFFF) {
      const char32_t cp = c.code_point - 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(c.code_point));
    }
  }
  return units;
}

}  // namespace

// Reads pargen.xml, collects the values each variant uses, writes them at fixed offsets into a
// zeroed buffer, and appends a checksum; the master address from "Profi_ID" is returned.
int32_t ConfigStore::BuildImageHeader() {
  const int v = context_.variant;
  // A file that exists but cannot be read throws from LoadStoreFile instead of reaching the check
  // below.
  const std::optional<platform::XmlDocument> document = LoadStoreFile(ProjectFile("pargen.xml"));
  // A header of zeros or of an earlier composition must not reach the device.
  if (!document) {
    throw CompositionError(platform::FilePlace("pargen.xml")
                               .Problem("is missing: the communication parameters \"Profi_ID\" and "
                                        "\"Profi_Baud\" are required"));
  }
  const ValueReader pargen(document->Root(), "pargen.xml");

  const uint8_t master = Lo8(pargen.Required("Profi_ID"));
  const uint32_t profibus_rate = RateOf(kProfibusRates, Lo8(pargen.Required("Profi_Baud")), kProfibusRateOther);

  // Variants other than 0 and 9 keep these defaults, which are still written at offsets 8 and 12.
  uint32_t serial_rate = 1200;
  uint32_t parity = 0;
  uint32_t answer_delay = 0;
  if (v == 0 || v == 9) {
    serial_rate = RateOf(kSerialRates, Lo8(pargen.Optional("Modbus_Baud", 7)), kSerialRateOther);
    const uint8_t index = Lo8(pargen.Optional("Modbus_Parity", 0));
    // Swaps indexes 1 and 2 (1 gives 2, 2 gives 1); 0 and every other value give 0.
    parity = index == 1 ? 2 : index == 2 ? 1 : 0;
    // The dialog takes up to 4294967295.
    answer_delay = static_cast<uint32_t>(pargen.Optional64("Modbus_Answer_Delay", 0));
  }

  // Only variant 10 keeps these fixed addresses, because it reads no Ethernet keys.
  Octets ip = {192, 168, 2, 205};
  Octets mask = {255, 255, 255, 0};
  Octets gateway = {255, 255, 255, 255};
  if (v != 10) {
    ip = RequiredOctets(pargen, kIpKeys);
    mask = RequiredOctets(pargen, kSmKeys);
    if (In(v, {1, 2, 3, 4, 6, 7})) {
      // The gateway octets are required even when "Eth_EN_GAT" is 0; the gateway then stays
      // 255.255.255.255.
      const Octets given = RequiredOctets(pargen, kGatKeys);
      if (Lo8(pargen.Required("Eth_EN_GAT")) != 0) gateway = given;
    }
  }

  uint16_t port = 0;
  if (In(v, {1, 2, 3})) port = Lo16(pargen.Required("Eth_PORT"));
  if (v == 4) port = 44818;
  if (v == 6) port = 10001;

  Octets companion_ip{};
  uint16_t second_port = 0;
  if (v == 2 || v == 3) {
    // Missing companion octets default to 0 instead of stopping the composition.
    for (std::size_t i = 0; i < 4; ++i) companion_ip[i] = Lo8(pargen.Optional(kDestKeys[i], 0));
    second_port = Lo16(pargen.Optional("Eth_PORT_Dest", 0));
  }

  std::string name;
  if (v == 6) name = pargen.Text("Profinet_Name_Of_Station", "DeviceName1");
  if (v == 7) {
    name = pargen.Text("BACnet_Device_Name", "bacnet_name1");
    // For variant 7 the BACnet port goes to second_port, written at offset 76.
    second_port = Lo16(pargen.Optional("Eth_PORT", 47808));
    // Sets a global as a side effect; variant 7 also writes it at offset 412.
    g_bacnet_device_id = static_cast<uint32_t>(pargen.Optional("BACnet_Device_Identifier", 1));
  }

  uint32_t can_rate = 0;
  uint16_t node_address = 0;
  uint16_t count_a = 0;
  uint16_t count_b = 0;
  if (v == 4) {
    count_a = Lo16(pargen.Optional("Num_Byte_IN", 0));
    count_b = Lo16(pargen.Optional("Num_Byte_OUT", 0));
  }
  if (v == 5 || v == 10) {
    node_address = Lo16(pargen.Optional("DN_ID_Device", 3));
    can_rate = RateOf(kDeviceNetRates, Lo8(pargen.Optional("DN_Baud", 2)), kDeviceNetRateOther);
    count_a = Lo16(pargen.Optional("DN_Num_Byte_OUT", 0));  // the crossed order is the format's
    count_b = Lo16(pargen.Optional("DN_Num_Byte_IN", 0));
  }

  uint32_t canopen_id = 0;
  uint32_t canopen_flags = 0;
  uint32_t canopen_delay_ms = 0;
  uint32_t canopen_sdo_timeout = 0;
  if (v == 8) {
    canopen_id = static_cast<uint32_t>(pargen.Optional("CANopen_ID", 5));
    // No truncation here, so RateOf checks the full 32-bit index.
    can_rate = RateOf(kCanopenRates, pargen.Optional("CANopen_Baud", 5), kCanopenRateOther);
    if (pargen.Flag("CANopen_Set_Operational")) canopen_flags |= 1;
    if (pargen.Flag("CANopen_Net_Operational")) canopen_flags |= 2;
    // Seconds become milliseconds in 64 bits, then keep the low 32 bits: 5 gives 5000.
    canopen_delay_ms = static_cast<uint32_t>(int64_t{pargen.Optional("CANopen_Delay", 0)} * 1000);
    canopen_sdo_timeout = static_cast<uint32_t>(pargen.Optional("CANopen_SDO_Timeout", 10000));
  }

  // Indexed by Modbus address, holding the Profibus address; 0xFF marks a Modbus address that has
  // no slave.
  std::array<uint8_t, 256> modbus_table;
  modbus_table.fill(0xFF);
  if (v == 0 || v == 1) {
    // A later slave at the same Modbus address wins.
    for (const profibus::Device& device : Network().devices) {
      // Slaves outside 0..126 are skipped, and ID_Modbus keeps its low byte, so 256 lands on entry
      // 0.
      if (device.ID >= 0 && device.ID <= 126) modbus_table[Lo8(device.ID_Modbus)] = static_cast<uint8_t>(device.ID);
    }
  }

  // Every offset not written below stays 0.
  std::vector<uint8_t> h(kImageHeaderBytes, 0);
  Put32(h, 0, can_rate);
  Put32(h, 8, serial_rate);
  Put32(h, 12, parity);
  Put32(h, 24, node_address);
  PutBytes(h, 40, ip);
  PutBytes(h, 44, mask);
  PutBytes(h, 48, gateway);
  Put16(h, 52, kKeptFreePort);
  // The same port is stored at both 54 and 56.
  Put16(h, 54, port);
  Put16(h, 56, port);
  h[58] = master;
  h[59] = kVariantCodes[static_cast<std::size_t>(v)];
  Put32(h, 60, profibus_rate);
  Put32(h, 64, 2);
  PutBytes(h, 72, companion_ip);
  Put16(h, 76, second_port);
  h[78] = v == 3 ? 1 : 0;
  // The 256-byte table fills offsets 84..339, ending just before the answer delay at 340.
  PutBytes(h, 84, modbus_table);
  Put32(h, 340, answer_delay);
  const std::vector<uint16_t> units = Utf16Units(name);
  // Units past 16 are dropped, and each unit keeps only its low byte, so a character above 0xFF
  // loses its high byte.
  for (std::size_t i = 0; i < units.size() && i < kNameBytes; ++i) h[344 + i] = Lo8(units[i]);
  Put32(h, 360, count_a);
  Put32(h, 364, count_b);
  // The two layouts overlap: variant 7 stores the device identifier at 412, where the others store
  // canopen_delay_ms.
  if (v == 7) {
    for (std::size_t t = 0; t < g_bacnet_counts.size(); ++t) Put32(h, 376 + 4 * t, g_bacnet_counts[t]);
    Put32(h, 412, g_bacnet_device_id);
  } else {
    Put32(h, 404, canopen_id);
    Put32(h, 408, canopen_flags);
    Put32(h, 412, canopen_delay_ms);
    Put32(h, 416, canopen_sdo_timeout);
    // Only variant 8 stores its counts; the others get zeros in the same slots, while the table
    // addresses are written regardless.
    for (std::size_t t = 0; t < g_canopen_counts.size(); ++t) Put32(h, 420 + 4 * t, v == 8 ? g_canopen_counts[t] : 0);
    for (std::size_t t = 0; t < kCanopenTableAddresses.size(); ++t) Put32(h, 472 + 4 * t, kCanopenTableAddresses[t]);
  }
  uint32_t sum = 0;
  // Byte sum of everything before the last four bytes, modulo 2^32; a header holding only h[58] =
  // 5 and h[59] = 0x20 sums to 37.
  for (std::size_t i = 0; i < kImageHeaderBytes - 4; ++i) sum += h[i];
  Put32(h, kImageHeaderBytes - 4, sum);

  // Replaced only after every read has succeeded, so a throw above leaves the previous header in
  // place.
  g_image_header = std::move(h);
  return master;
}

}  // namespace core
