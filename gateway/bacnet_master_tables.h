// The BACnet master's request tables (variant 9): 512 read and 512 write
// requests, kept as the grids show them, and the codes the checks and the
// read grid's hint derive from their texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/cell_table.h"

namespace gateway {

inline constexpr int kBacnetMasterRows = 512;
inline constexpr int kBacnetReadCols = 11;
inline constexpr int kBacnetWriteCols = 15;

// Columns of the read table; 0 is the row number.
namespace read_col {
inline constexpr int kAddress = 1;
inline constexpr int kObjectType = 2;
inline constexpr int kInstance = 3;
inline constexpr int kProperty = 4;
inline constexpr int kNumByte = 5;
inline constexpr int kPollTime = 6;
inline constexpr int kMaxError = 7;
inline constexpr int kPosition = 8;
inline constexpr int kStartBit = 9;
inline constexpr int kMnemonic = 10;
}  // namespace read_col

// Columns of the write table; 0 is the row number.
namespace write_col {
inline constexpr int kAddress = 1;
inline constexpr int kObjectType = 2;
inline constexpr int kDataType = 3;
inline constexpr int kInstance = 4;
inline constexpr int kProperty = 5;
inline constexpr int kPriority = 6;
inline constexpr int kNumByte = 7;
inline constexpr int kOnChange = 8;
inline constexpr int kOnTimer = 9;
inline constexpr int kPollTime = 10;
inline constexpr int kMaxError = 11;
inline constexpr int kPosition = 12;
inline constexpr int kStartBit = 13;
inline constexpr int kMnemonic = 14;
}  // namespace write_col

// File attribute of each column, in file order (column 0 has none).
inline constexpr std::array<std::string_view, kBacnetReadCols> kReadAttributes = {
    "",         "IP_Address_Slave_ID", "Object_Type", "Instance", "Property", "NumByte",
    "PollTime", "MaxError",            "Position",    "StartBit", "Mnemonic"};
inline constexpr std::array<std::string_view, kBacnetWriteCols> kWriteAttributes = {
    "",         "IP_Address_Slave_ID", "Object_Type", "Data_Type", "Instance", "Property", "Priority", "NumByte",
    "OnChange", "OnTimer",             "PollTime",    "MaxError",  "Position", "StartBit", "Mnemonic"};

// Drop-down items.
inline constexpr std::array<std::string_view, 10> kReadObjectTypes = {
    "Accumulator",   "Multi-State Input", "Multi-State Output", "Analog Input",       "Analog Output",
    "Binary Input",  "Binary Output",     "Integer Value",      "Large Analog Value", "Positive Integer Value"};
inline constexpr std::array<std::string_view, 6> kWriteObjectTypes = {
    "Multi-State Output", "Analog Output",      "Binary Output",
    "Integer Value",      "Large Analog Value", "Positive Integer Value"};
inline constexpr std::array<std::string_view, 10> kReadProperties = {
    "Present Value (85)", "Object Identifier (75)", "Units (117)",        "Scale (187)",       "PreScale (185)",
    "Polarity (84)",      "Event State (36)",       "Status Flags (111)", "Object Type (79)", "Number of States (74)"};
inline constexpr std::array<std::string_view, 1> kWriteProperties = {"Present Value (85)"};
inline constexpr std::array<std::string_view, 13> kDataTypes = {
    "Null", "Boolean",      "Unsigned Int",     "Signed Int", "Real",       "Double", "Octet String",
    "Character String", "Bit String", "Enumerated", "Date", "Time",   "Object ID"};
inline constexpr int kPositionItems = 6000;  // "0" .. "5999"
inline constexpr int kStartBitItems = 8;     // "0" .. "7"

// The two tables as the grids hold them, header row included.
struct BacnetMasterTables {
  platform::CellTable read{kBacnetReadCols, kBacnetMasterRows + 1};
  platform::CellTable write{kBacnetWriteCols, kBacnetMasterRows + 1};

  // Row numbers in column 0, every other cell empty.
  void Reset();
  bool operator==(const BacnetMasterTables&) const = default;
};

// App_BACnet_Type: 0 BACnet/IP, 1 BACnet MS/TP, anything else no address.
inline constexpr int kBacnetIp = 0;
inline constexpr int kBacnetMstp = 1;

// The column whose first empty cell ends both tables: the address for IP and
// MS/TP, the object type otherwise.
int KeyColumn(int bacnet_type);

// read_write of the code functions.
inline constexpr int kReadTable = 0;
inline constexpr int kWriteTable = 1;

// The property code of "Present Value (85)" and of a proprietary property.
inline constexpr int kPresentValue = 100;
inline constexpr int kProprietaryProperty = 200;

// Four parts separated by single dots, each 1 to 3 decimal digits of value
// 0..255, after trimming the whole text.
bool Check_IP_Address(std::string_view str_ip);

// The object type's code: 1..10 for the listed types the table allows, the
// number itself for 128..1023; -1 for anything else.
int Check_Object_Type(std::string_view str, int read_write);

// The property's code (the expected byte count for the fixed read properties,
// kPresentValue, kProprietaryProperty for 512..4184303); -1 when the property
// is unknown or not allowed for the table or object type.
int Check_Property(std::string_view str, int read_write, int obj_type);

// 1000 when the property is not the present value; 1 when the data type is
// the one the object type requires (any for a proprietary object); -1 else.
int Check_Data_Type(std::string_view str, int obj_type, int property_val);

// The data type the present value of that object type requires; empty when
// there is none.
std::string Aspected_Data_Type_Value(int obj_type, int property_val);

// The largest NByte of a write row with that data type.
int Check_Num_Byte_Max(std::string_view str);

// The hint of a read-table cell: the expected NByte in column 5 of a data row
// whose object type and property are not blank; empty everywhere else.
std::string Str_Hint_Read(int row, int col, std::string_view object_type, std::string_view property);

}  // namespace gateway
