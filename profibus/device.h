// One PROFIBUS slave of the network, and a BACnet object mapped onto its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "profibus/gsd_model.h"

namespace profibus {

inline constexpr int kMaxManualPrmBytes = 237;

// One BACnet object over bytes of a slave, as the six texts of a grid row.
struct TBACnet_Rule {
  std::string DataType;
  std::string EngUnit;
  std::string Position;
  std::string StartBit;
  std::string Length;
  std::string Mnemonic;
};

struct Device {
  int32_t ID = 0;
  int32_t ID_Modbus = 0;
  std::string Nome_GDS;  // plain file name in the project's "GSD_File" folder
  std::string Model_N;
  std::string Vendor_N;
  int32_t Index_N = 0;
  int32_t Prm_Data_Len = 0;
  std::vector<int32_t> Prm_Data;
  std::vector<int32_t> Prm_Data_Modify;
  int32_t Num_Inp = 0;
  int32_t Num_Out = 0;
  std::vector<TModulo> Mod_Sel;
  std::vector<TModulo_Prm_Data> Prm_Data_Module;
  int32_t Min_Slave_Intervall = 0;
  bool Mod_Conf_readed_from_Slave = false;
  int32_t Ena_Sync = 0;
  int32_t Ena_Freeze = 0;
  bool Use_Usr_PRM_Manually = false;
  int32_t Len_Usr_PRM_Manually = 0;
  PrmBytes Data_Usr_PRM_Manually{};
  uint8_t Reset_Data_PROFI = 0;
  uint8_t Reset_Data_Modbus = 0;
  int32_t TO_Modbus = 1000;
  bool Send_in_Broadcast = false;
  // Variant 7 only; empty elsewhere.
  std::vector<TBACnet_Rule> BACnet_Object_Read_List;
  std::vector<TBACnet_Rule> BACnet_Object_Write_List;
};

}  // namespace profibus
