// Conversions and defaults of the header fields, each row one edit of a
// fixture project.
#include <gtest/gtest.h>

#include "store_project.h"

namespace {

using namespace store_test;

// One row names the file and element to edit, the text to put there, and the header bytes that
// must result.
struct HeaderCase {
  const char* name;
  const char* project;
  int variant;
  const char* file;  // "pargen.xml", or "Net_Profi.xml" for its first slave
  const char* key;
  const char* text;  // nullptr: the element is removed
  // Start of the checked bytes within g_image_header.
  std::size_t offset;
  std::vector<uint8_t> expected;
};
// Shows the row name in failure output.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Numeric texts are cut to the field width: 276 gives the low byte 0x14, the same as "0x14"; 70000
// gives 70000 - 65536 = 4464 = 0x1170; 4294967297 gives 1. A missing element and an unparsable
// text yield the same bytes, as the ModbusBaud rows show. An ID_Modbus of -1 puts the slave's ID 3
// at 84 + 255, and a missing one falls back to the ID, so 3 lands at 84 + 3.
const HeaderCase kCases[] = {
    {"ProfiBaudOutsideTable", "v10_defaults", 10, "pargen.xml", "Profi_Baud", "11", 60, Bytes({0x60, 0xE3, 0x16, 0})},
    {"ProfiIdHex", "v10_defaults", 10, "pargen.xml", "Profi_ID", "0x14", 58, Bytes({0x14})},
    {"ProfiIdLowByte", "v10_defaults", 10, "pargen.xml", "Profi_ID", "276", 58, Bytes({0x14})},
    {"DnBaudOutsideTable", "v10_defaults", 10, "pargen.xml", "DN_Baud", "3", 0, Bytes({0x20, 0xA1, 0x07, 0})},
    {"DnBaudMissing", "v10_defaults", 10, "pargen.xml", "DN_Baud", nullptr, 0, Bytes({0x20, 0xA1, 0x07, 0})},
    {"DnIdMissing", "v10_defaults", 10, "pargen.xml", "DN_ID_Device", nullptr, 24, Bytes({3, 0, 0, 0})},
    {"DnCountsLow16", "v10_defaults", 10, "pargen.xml", "DN_Num_Byte_IN", "70000", 364, Bytes({0x70, 0x11, 0, 0})},
    {"ModbusBaudMissing", "v0_modbus", 0, "pargen.xml", "Modbus_Baud", nullptr, 8, Bytes({0x00, 0xC2, 0x01, 0})},
    {"ModbusBaudNotNumber", "v0_modbus", 0, "pargen.xml", "Modbus_Baud", "fast", 8, Bytes({0x00, 0xC2, 0x01, 0})},
    {"ParityOdd", "v0_modbus", 0, "pargen.xml", "Modbus_Parity", "2", 12, Bytes({1, 0, 0, 0})},
    {"ParityOutsideList", "v0_modbus", 0, "pargen.xml", "Modbus_Parity", "7", 12, Bytes({0, 0, 0, 0})},
    {"AnswerDelayTop", "v0_modbus", 0, "pargen.xml", "Modbus_Answer_Delay", "4294967295", 340,
     Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
    {"AnswerDelayLow32", "v0_modbus", 0, "pargen.xml", "Modbus_Answer_Delay", "4294967297", 340, Bytes({1, 0, 0, 0})},
    {"AnswerDelayNotNumber", "v0_modbus", 0, "pargen.xml", "Modbus_Answer_Delay", "250 ms", 340, Bytes({0, 0, 0, 0})},
    {"ModbusAddressLowByte", "v0_modbus", 0, "Net_Profi.xml", "ID_Modbus", "-1", 84 + 255, Bytes({3})},
    {"ModbusAddressDefaultsToId", "v0_modbus", 0, "Net_Profi.xml", "ID_Modbus", nullptr, 84 + 3, Bytes({3})},
    {"CanopenBaudOutsideTable", "v8_canopen", 8, "pargen.xml", "CANopen_Baud", "9", 0, Bytes({0x90, 0xD0, 0x03, 0})},
    {"CanopenBaudMissing", "v8_canopen", 8, "pargen.xml", "CANopen_Baud", nullptr, 0, Bytes({0x90, 0xD0, 0x03, 0})},
    {"CanopenIdMissing", "v8_canopen", 8, "pargen.xml", "CANopen_ID", nullptr, 404, Bytes({5, 0, 0, 0})},
    {"CanopenSetNotExactlyOne", "v8_canopen", 8, "pargen.xml", "CANopen_Set_Operational", "true", 408,
     Bytes({0, 0, 0, 0})},
    {"CanopenNetOperational", "v8_canopen", 8, "pargen.xml", "CANopen_Net_Operational", "1", 408, Bytes({3, 0, 0, 0})},
    {"CanopenDelayLow32", "v8_canopen", 8, "pargen.xml", "CANopen_Delay", "5000000", 412,
     Bytes({0x00, 0xF2, 0x05, 0x2A})},
    {"CanopenSdoTimeoutMissing", "v8_canopen", 8, "pargen.xml", "CANopen_SDO_Timeout", nullptr, 416,
     Bytes({0x10, 0x27, 0, 0})},
    {"StationName", "v6_profinet", 6, "pargen.xml", "Profinet_Name_Of_Station", "devicename1", 344,
     Bytes({0x64, 0x65, 0x76, 0x69, 0x63, 0x65, 0x6E, 0x61, 0x6D, 0x65, 0x31, 0, 0, 0, 0, 0})},
    {"StationNameMissing", "v6_profinet", 6, "pargen.xml", "Profinet_Name_Of_Station", nullptr, 344,
     Bytes({'D', 'e', 'v', 'i', 'c', 'e', 'N', 'a', 'm', 'e', '1', 0, 0, 0, 0, 0})},
    {"BacnetNameEmpty", "v7_bacnet", 7, "pargen.xml", "BACnet_Device_Name", "", 344, std::vector<uint8_t>(16, 0)},
    {"BacnetNameMissing", "v7_bacnet", 7, "pargen.xml", "BACnet_Device_Name", nullptr, 344,
     Bytes({'b', 'a', 'c', 'n', 'e', 't', '_', 'n', 'a', 'm', 'e', '1', 0, 0, 0, 0})},
    {"BacnetNameBeyondBmp", "v7_bacnet", 7, "pargen.xml", "BACnet_Device_Name", "a\xF0\x9F\x98\x80z", 344,
     Bytes({'a', 0x3D, 0x00, 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    {"BacnetIdentifierMissing", "v7_bacnet", 7, "pargen.xml", "BACnet_Device_Identifier", nullptr, 412,
     Bytes({1, 0, 0, 0})},
    {"BacnetPort", "v7_bacnet", 7, "pargen.xml", "Eth_PORT", "1234", 76, Bytes({0xD2, 0x04})},
    {"EthernetIpCounts", "v4_ethernet_ip", 4, "pargen.xml", "Num_Byte_OUT", nullptr, 364, Bytes({0, 0, 0, 0})},
    {"GatewayEnabledByLowByte", "v1_modbus_tcp", 1, "pargen.xml", "Eth_EN_GAT", "256", 48,
     Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
    {"CompanionPortMissing", "v2_ethernet", 2, "pargen.xml", "Eth_PORT_Dest", nullptr, 76, Bytes({0, 0})},
};

class HeaderField : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderField, ConvertsAsTheLayoutSays) {
  const HeaderCase& c = GetParam();
  test_support::TempDir dir;
  const fs::path project = CopyProject(c.project, dir);
  EditXml(project / c.file, [&](platform::XmlNode root) {
    // pargen.xml elements sit directly under the root, while Net_Profi.xml rows edit its first
    // device.
    platform::XmlNode parent = std::string_view(c.file) == "pargen.xml" ? root : NthDevice(root, 0);
    // A null text removes the element, to test what the conversion falls back to.
    if (c.text == nullptr) {
      RemoveChild(parent, c.key);
    } else {
      SetChildText(parent, c.key, c.text);
    }
  });
  core::ConfigStore store = StoreFor(project, c.variant);
  // Only composes and writes nothing, so the bytes are read from g_image_header.
  store.BuildDeviceImage();
  const std::vector<uint8_t>& header = store.g_image_header;
  // The header keeps kImageHeaderBytes whatever was edited.
  ASSERT_EQ(header.size(), core::kImageHeaderBytes);
  EXPECT_EQ(Slice(header, c.offset, c.expected.size()), c.expected);
  // Every row also checks the checksum: the 32-bit sum of bytes 0 to 2043, stored low byte first
  // at 2044. A changed field must therefore be reflected in it as well.
  uint32_t sum = 0;
  for (std::size_t i = 0; i < 2044; ++i) sum += header[i];
  EXPECT_EQ(Slice(header, 2044, 4), Bytes({static_cast<int>(sum & 0xFF), static_cast<int>((sum >> 8) & 0xFF),
                                           static_cast<int>((sum >> 16) & 0xFF), static_cast<int>(sum >> 24)}));
}

// Names each test after its row.
INSTANTIATE_TEST_SUITE_P(Rows, HeaderField, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
