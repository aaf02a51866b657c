// The in-memory model of one PROFIBUS DP slave description (a GSD file): the
// device keywords, the modules it offers, parameter texts and definitions, the
// device and module user-parameter bytes, and the modules configured for the
// slave. Decode_File fills it (gsd_parser.cpp); nothing writes it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "profibus/gsd_error.h"

namespace profibus {

// References from here up mark a module entered by hand; the slave editor
// writes exactly this value.
inline constexpr int32_t kHandModuleReference = 0x0FFFFFFF;
// Device and module user-parameter bytes: offsets 0..244.
inline constexpr std::size_t kPrmBytes = 245;
// Identifier bytes of one module of a file: the configuration a slave takes.
inline constexpr std::size_t kMaxConfigBytes = 244;
// Identifier bytes of a module entered by hand, as the network file stores them.
inline constexpr std::size_t kHandConfigBytes = 21;
// Larger GSD files are refused.
inline constexpr std::size_t kMaxGsdFileBytes = 4u << 20;

using PrmBytes = std::array<uint8_t, kPrmBytes>;

// Data_Type_Value
inline constexpr int32_t kTypeBit = 1;
inline constexpr int32_t kTypeBitArea = 2;
inline constexpr int32_t kTypeSigned8 = 3;
inline constexpr int32_t kTypeUnsigned8 = 4;
inline constexpr int32_t kTypeSigned16 = 5;
inline constexpr int32_t kTypeUnsigned16 = 6;
inline constexpr int32_t kTypeSigned32 = 7;
inline constexpr int32_t kTypeUnsigned32 = 8;

// A parameter placed in a byte array.
struct TExt_User_Prm_Data_Ref {
  int32_t Byte_Start = 0;    // offset of its first byte
  int32_t Ref_Prm_Data = 0;  // Reference_Number of its definition
};

struct TPrmText_Value {
  int64_t Prm_Data_Value = 0;
  std::string Prm_Data_Text;
};

// One parameter text list.
struct TPrmText {
  int32_t Reference_Number = 0;
  std::vector<TPrmText_Value> ListPrmTextValue;
};

// One parameter definition.
struct TExtUserPrmData {
  int32_t Reference_Number = 0;
  std::string Ext_User_Prm_Data_Name;
  int32_t Data_Type_Value = 0;  // kType*, 0 without a type line
  int64_t Default_Value = 0;
  int64_t Min_Value = 0;  // both -1 with an allowed-value list
  int64_t Max_Value = 0;
  std::vector<int64_t> Allowed_Values;  // each inside the type's range
  int32_t Prm_Text_Ref = 0;             // 0: no text list
  bool Changeable = false;
  bool Visible = false;
  uint8_t StartBit = 0;
  uint8_t StopBit = 0;

  // 0: the range applies.
  int32_t Len_Allowed_Values() const { return static_cast<int32_t>(Allowed_Values.size()); }
};

struct ByteInOut {
  int32_t in = 0;
  int32_t out = 0;
};

// Input and output bytes of a module's identifier bytes, walking every
// identifier in the DP identifier format.
ByteInOut CalcByteInOut(std::span<const uint8_t> config);

// One module of the file, or one configured module.
struct TModule {
  std::string Mod_Name;
  int32_t Module_Reference = -1;  // 1, 2, 3 in file order; kHandModuleReference and up: by hand
  std::vector<uint8_t> Config;    // identifier bytes, at most kMaxConfigBytes
  int32_t Ext_Module_Prm_Data_Len = 0;
  PrmBytes Ext_User_Prm_Data_Const{};
  PrmBytes Ext_User_Prm_Data_Modify{};
  std::vector<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

  int32_t Len_Config() const { return static_cast<int32_t>(Config.size()); }
  int32_t Byte_In() const { return CalcByteInOut(Config).in; }
  int32_t Byte_Out() const { return CalcByteInOut(Config).out; }
};

// One configured module as the network file stores it.
struct TModulo {
  int32_t Riferimanto = 0;   // Module_Reference; kHandModuleReference and up: by hand
  std::string Desc_Mod;      // name of a module entered by hand
  int32_t Len_Conf_Mod = 0;  // identifier bytes of a module entered by hand
  std::array<uint8_t, kHandConfigBytes> Data_Conf_Mod{};
};

// The user-parameter bytes of one configured module as stored.
struct TModulo_Prm_Data {
  int32_t Len_User_Prm_Data = 0;
  PrmBytes User_Prm_Data{};
};

// Bytes a parameter of the type occupies: 1, 2 or 4; 0 for an unknown type.
int32_t PrmTypeByteCount(int32_t data_type);

// A parameter's value in bytes (big-endian, no sign extension: a Signed8 0xFF
// reads 255). A parameter that does not fit the array, an unknown type, a bit
// beyond bit 7 or a bit area wider than 8 or narrower than 1 reads 0.
int64_t ReadPrmValue(const PrmBytes& bytes, const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD);
// Writes the low bits of value; false, with nothing written, in the cases that read 0.
bool WritePrmValue(PrmBytes& bytes, const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD, int64_t value);

// The signed form of a value read for a Signed8/16/32 parameter (255 -> -1);
// other types unchanged.
int64_t SignedPrmValue(int32_t data_type, int64_t value);

class TGSD_File {
 public:
  platform::TextLines File_GSD;           // the file's lines, after Decode_File
  std::vector<uint8_t> app_Decode_Bytes;  // the byte list last decoded
  std::vector<TModule> Modules_List;      // the file's modules, in file order
  std::vector<TModule> Selected_Modules;  // configured, in slot order
  std::vector<TPrmText> PrmList_List;
  std::vector<TExtUserPrmData> ExtUserPrmData_List;
  std::filesystem::path NameFile_GSD;  // set by the caller before Decode_File

  uint8_t GSD_Revision = 0;
  std::string Vendor_Name;  // texts as written, quotes kept
  std::string Model_Name;
  std::string Revision;
  uint16_t Ident_Number = 0;
  uint8_t Protocol_Ident = 0;
  uint8_t Station_Type = 0;
  std::string Hardware_Release;
  std::string Software_Release;
  uint16_t Min_Slave_Intervall = 0;
  uint8_t Max_Module = 1;
  int32_t Max_Input_Len = -1;  // -1: no limit
  int32_t Max_Output_Len = -1;
  uint8_t Max_User_Prm_Data_Len = 0;
  uint8_t Revision_Number = 0;
  int32_t Max_Data_Len = -1;
  uint8_t FMS_supp = 0;

  bool supp__9600 = false;
  bool supp_19200 = false;
  bool supp_31K25 = false;
  bool supp_45K45 = false;
  bool supp_93K75 = false;
  bool supp_187K5 = false;
  bool supp__500K = false;
  bool supp___1M5 = false;
  bool supp____3M = false;
  bool supp____6M = false;
  bool supp___12M = false;

  uint16_t MaxTsdr__9600 = 0;
  uint16_t MaxTsdr_19200 = 0;
  uint16_t MaxTsdr_31K25 = 0;
  uint16_t MaxTsdr_45K45 = 0;
  uint16_t MaxTsdr_93K75 = 0;
  uint16_t MaxTsdr_187K5 = 0;
  uint16_t MaxTsdr__500K = 0;
  uint16_t MaxTsdr___1M5 = 0;
  uint16_t MaxTsdr____3M = 0;
  uint16_t MaxTsdr____6M = 0;
  uint16_t MaxTsdr___12M = 0;

  bool Freeze_Mode_supp = false;
  bool Sync_Mode_supp = false;
  bool Auto_Baud_supp = false;
  bool Set_Slave_Add_supp = false;
  bool Fail_Safe = false;

  int32_t Start_Ext_Prm_Data_Const = 0;
  int32_t Len_Ext_Prm_Data_Const = 0;  // 0..245
  PrmBytes Arr_Ext_Prm_Data_Const{};
  PrmBytes Arr_Ext_Prm_Data_Modify{};
  std::vector<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

  bool Use_Usr_PRM_Manually = false;
  int32_t Len_Usr_PRM_Manually = 0;
  PrmBytes Data_Usr_PRM_Manually{};

  int32_t Byte_In_Used() const;
  int32_t Byte_Out_Used() const;

  // Reads the file named by NameFile_GSD; not a regular file: returns with the
  // object unchanged. Throws GsdError for a file it refuses (too large,
  // unreadable, beyond the model's limits, without an Ident_Number); the
  // object is then unchanged too.
  void Decode_File();
  // The passes on lines already decoded, which need no Ident_Number; errors
  // name NameFile_GSD.
  void DecodeLines(const std::vector<std::string>& lines);

  // Index in Modules_List of the first module with that reference; -1: none.
  int32_t Get_Index_from_RefNum(int32_t RefNum) const;
  // A copy of module index of Modules_List; none outside the list.
  std::optional<TModule> Copy_Module(int32_t index) const;
  // The first definition with that number; nullptr: none.
  const TExtUserPrmData* Get_ExtUserPrmData(int32_t Ref_Num) const;
  // The text of Value in the lists numbered Ref_Num; the last match wins.
  std::string Get_PrmText(int32_t Ref_Num, int64_t Value) const;

  int64_t Get_Value_Prm_Modify(const TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                               const TExtUserPrmData& EUPD) const;
  bool Set_Value_Prm_Modify(int64_t New_Val, TModule& Module, const TExt_User_Prm_Data_Ref& EUPDR,
                            const TExtUserPrmData& EUPD);
  int64_t Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD) const;
  bool Set_Value_User_Prm_Modify(int64_t New_Val, const TExt_User_Prm_Data_Ref& EUPDR, const TExtUserPrmData& EUPD);

  // Moves Selected_Modules[Position] to NewPosition, the entries between
  // shifting by one; an index outside the list changes nothing.
  void Move_Module(int32_t Position, int32_t NewPosition);
};

}  // namespace profibus
