// "pargen.xml": the gateway's own communication parameters, as the
// communication dialog edits them. Each variant writes its own keys in a fixed
// order; a reader takes the keys of its variant and gives each missing or
// unreadable one its default.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/xml.h"

namespace gateway {

// The dialog's values, one field per control. Edit boxes hold their text as
// typed, lists the index of the chosen item, check boxes their state. Only the
// fields of the variant are read and written.
struct PargenForm {
  std::string pro_id = "20";  // E_Pro_ID
  int pro_baud = 10;          // CB_Pro_Baud

  int mod_baud = 7;                // CB_Mod_Baud (0)
  int mod_par = 0;                 // CB_Mod_Par: None, Even, Odd (0)
  std::string answer_delay = "0";  // E_Answer_Delay (0)

  // The address group of the variant: 1 ModTCPSlave, 2 and 3 Eth, 4 EthNetIP,
  // 6 PROFINET, 7 BACnet, 9 GB_BACnet_M.
  std::array<std::string, 4> ip = {"192", "168", "0", "5"};
  std::array<std::string, 4> sm = {"255", "255", "255", "0"};
  bool en_gat = false;
  std::array<std::string, 4> gat = {"192", "168", "0", "1"};
  std::string port;  // by variant, see PargenDefaults

  std::array<std::string, 4> comp_ip = {"192", "168", "0", "6"};  // E_Eth_Comp_IP1..4 (2, 3)
  std::string comp_port = "10001";                                // E_Eth_Comp_Port (2, 3)

  std::string nbyte_in = "500";   // E_EthNetIP_NByteIN (4)
  std::string nbyte_out = "500";  // E_EthNetIP_NByteOUT (4)

  std::string dn_id = "3";         // E_DN_ID (5, 10)
  int dn_baud = 2;                 // CB_DN_Baud (5, 10)
  std::string dn_byte_in = "30";   // E_DN_ByteIN (5, 10)
  std::string dn_byte_out = "25";  // E_DN_ByteOUT (5, 10)

  std::string profinet_name = "devicename1";  // E_PROFINET_Name_Station (6)

  std::string bacnet_name;   // 7 E_BACnet_Name_Station, 9 Edit1
  std::string bacnet_ident;  // 7 E_BACnet_Dev_Ident, 9 E_BACnet_Dev_Ide

  std::string canopen_id = "5";       // E_ID_CANopen (8)
  int canopen_baud = 8;               // CB_Baud_CANopen (8)
  bool set_ope = false;               // CB_Set_Ope_CANopen (8)
  bool net_ope = false;               // CB_Net_Ope_CANopen (8)
  std::string no_delay = "10";        // E_NO_Delay_CANopen (8)
  std::string sdo_timeout = "10000";  // E_SDO_TO_CANopen (8)

  std::array<std::string, 4> prog_ip = {"192", "168", "0", "5"};    // E_Prog_IP1..4 (0, 5, 8)
  std::array<std::string, 4> prog_sm = {"255", "255", "255", "0"};  // E_Prog_SM1..4 (0, 5, 8)

  // Variant 9.
  int bacnet_type = 0;                    // CB_BACnet_Type: BACnet/IP, BACnet MS/TP, BACnet PTP
  int ser_baud = 7;                       // CB_BACnet_Ser_Baud, items as CB_Mod_Baud
  int ser_parity = 0;                     // CB_BACnet_Ser_Parity: NONE, ODD, EVEN (not the Modbus order)
  std::string ser_name = "devicename1";   // E_BACnet_Ser_Name_Station
  std::string ser_mac = "0";              // E_BACnet_Ser_ID
  std::string ser_max_master = "1";       // E_BACnet_Ser_MaxMaster
  std::string ser_max_info_frames = "1";  // E_BACnet_Ser_MaxInfoFrames

  bool operator==(const PargenForm&) const = default;
};

inline constexpr int kBacnetTypeIp = 0;
inline constexpr int kBacnetTypeMstp = 1;
inline constexpr int kBacnetTypePtp = 2;

// Item counts of the lists.
inline constexpr int kProfiBaudItems = 11;
inline constexpr int kSerialBaudItems = 8;
inline constexpr int kParityItems = 3;
inline constexpr int kDnBaudItems = 3;
inline constexpr int kCanopenBaudItems = 9;
inline constexpr int kBacnetTypeItems = 3;

// Fixed port texts: variant 4 always writes "44818", variant 6 "34964".
inline constexpr const char* kEtherNetIpPort = "44818";
inline constexpr const char* kProfinetPort = "34964";

// What the dialog shows without a file.
PargenForm PargenDefaults(int variant);

// "SW_VERSION = " and the version of the variant.
std::string PargenVersionComment(int variant);

// The keys of the variant from the document's root (its first element); keys
// of other variants and unknown elements are ignored.
PargenForm ReadPargen(const platform::XmlDocument& document, int variant);

// No file: the defaults. Throws platform::XmlError (file not well-formed) or
// platform::FileError (file not readable), both naming the file.
PargenForm LoadPargen(const std::filesystem::path& file, int variant);

platform::XmlDocument PargenDocument(const PargenForm& form, int variant);
std::string PargenXml(const PargenForm& form, int variant);

// Atomic write; throws platform::FileError and leaves the old file intact.
void SavePargen(const std::filesystem::path& file, const PargenForm& form, int variant);

}  // namespace gateway
