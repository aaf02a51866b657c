// The CANopen access tables of variant 8, kept as the grids show them: the
// receive and transmit PDOs ("PDO_Access.xml"), the SDO client's read and
// write requests ("SDO_Client_Access.xml") and the objects the SDO server
// offers for reading and writing ("SDO_Server_Access.xml"). Column 1 is the
// key of every table; column 0 holds the row number.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/cell_table.h"

namespace gateway {

enum class CanopenFile { kPdo, kSdoClient, kSdoServer };

inline constexpr int kCanopenKeyCol = 1;
inline constexpr int kPdoRows = 30;
inline constexpr int kSdoClientRows = 256;
inline constexpr int kSdoServerRows = 500;

namespace pdo_col {
inline constexpr int kCobId = 1;
inline constexpr int kDimension = 2;
inline constexpr int kProfibusId = 3;
inline constexpr int kAddress1 = 4;  // to kAddress1 + 7
inline constexpr int kTime = 12;     // TimeOut (receive), Send Time (transmit)
inline constexpr int kReceiveMnemonic = 13;
inline constexpr int kOnChange = 13;  // transmit only
inline constexpr int kTransmitMnemonic = 14;
inline constexpr int kReceiveCols = 14;
inline constexpr int kTransmitCols = 15;
}  // namespace pdo_col

namespace sdo_client_col {
inline constexpr int kDeviceId = 1;
inline constexpr int kIndex = 2;
inline constexpr int kSubIndex = 3;
inline constexpr int kNByte = 4;
inline constexpr int kPollTime = 5;
inline constexpr int kReadProfibusId = 6;
inline constexpr int kReadAddress1 = 7;  // to kReadAddress1 + 3
inline constexpr int kReadMnemonic = 11;
inline constexpr int kOnChange = 6;  // write only
inline constexpr int kWriteProfibusId = 7;
inline constexpr int kWriteAddress1 = 8;
inline constexpr int kWriteMnemonic = 12;
inline constexpr int kReadCols = 12;
inline constexpr int kWriteCols = 13;
}  // namespace sdo_client_col

namespace sdo_server_col {
inline constexpr int kIndex = 1;
inline constexpr int kSubIndex = 2;
inline constexpr int kNByte = 3;
inline constexpr int kProfibusId = 4;
inline constexpr int kAddress1 = 5;
inline constexpr int kMnemonic = 9;
inline constexpr int kCols = 10;
}  // namespace sdo_server_col

// File attribute of each column, in file order (column 0 has none).
inline constexpr std::array<std::string_view, pdo_col::kReceiveCols> kReceivePdoAttributes = {
    "",           "COB-ID",     "Dimension",  "PROFIBUS_ID", "Address_B1", "Address_B2", "Address_B3",
    "Address_B4", "Address_B5", "Address_B6", "Address_B7",  "Address_B8", "TimeOut",    "Mnemonic"};
inline constexpr std::array<std::string_view, pdo_col::kTransmitCols> kTransmitPdoAttributes = {
    "",           "COB-ID",     "Dimension",  "PROFIBUS_ID", "Address_B1", "Address_B2", "Address_B3", "Address_B4",
    "Address_B5", "Address_B6", "Address_B7", "Address_B8",  "Send_Time",  "On_Change",  "Mnemonic"};
inline constexpr std::array<std::string_view, sdo_client_col::kReadCols> kSdoClientReadAttributes = {
    "",           "Device_ID",  "Index",      "SubIndex",   "NByte",   "Poll_Time", "PROFIBUS_ID",
    "Address_B1", "Address_B2", "Address_B3", "Address_B4", "Mnemonic"};
inline constexpr std::array<std::string_view, sdo_client_col::kWriteCols> kSdoClientWriteAttributes = {
    "",           "Device_ID",  "Index",      "SubIndex",   "NByte",   "Poll_Time", "On_Change", "PROFIBUS_ID",
    "Address_B1", "Address_B2", "Address_B3", "Address_B4", "Mnemonic"};
inline constexpr std::array<std::string_view, sdo_server_col::kCols> kSdoServerAttributes = {
    "",           "Index",      "SubIndex",   "NByte",      "PROFIBUS_ID",
    "Address_B1", "Address_B2", "Address_B3", "Address_B4", "Mnemonic"};

struct CanopenSection {
  std::string_view name;
  std::span<const std::string_view> attributes;  // one per grid column
};

// One access file: its two sections in file order, the first shown by grid sga.
struct CanopenFileLayout {
  std::string_view file_name;
  std::string_view root;
  int rows;  // data rows of each grid
  std::array<CanopenSection, 2> sections;
};

inline constexpr CanopenFileLayout kPdoFileSpec = {
    "PDO_Access.xml",
    "PROFIBUS_Master_to_PDO_CANopen",
    kPdoRows,
    {{{"Receive_PDO", kReceivePdoAttributes}, {"Transmit_PDO", kTransmitPdoAttributes}}}};
inline constexpr CanopenFileLayout kSdoClientFileSpec = {
    "SDO_Client_Access.xml",
    "PROFIBUS_Master_to_SDO_Client_CANopen",
    kSdoClientRows,
    {{{"SDO_Read", kSdoClientReadAttributes}, {"SDO_Write", kSdoClientWriteAttributes}}}};
inline constexpr CanopenFileLayout kSdoServerFileSpec = {
    "SDO_Server_Access.xml",
    "PROFIBUS_Master_to_SDO_Server_CANopen",
    kSdoServerRows,
    {{{"SDO_Read", kSdoServerAttributes}, {"SDO_Write", kSdoServerAttributes}}}};

const CanopenFileLayout& LayoutOf(CanopenFile file);

// The two tables of one file as its grids hold them, header row included.
struct CanopenAccessTables {
  platform::CellTable sga;
  platform::CellTable sgb;

  // Row numbers in column 0, every other cell empty, sized for the file's grids.
  static CanopenAccessTables Empty(CanopenFile file);
  platform::CellTable& Table(int section) { return section == 0 ? sga : sgb; }
  const platform::CellTable& Table(int section) const { return section == 0 ? sga : sgb; }
  bool operator==(const CanopenAccessTables&) const = default;
};

}  // namespace gateway
