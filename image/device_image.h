// The device image: "bank.bin" (a 2,048-byte header with the gateway's own
// parameters, then the PROFIBUS slave area) and, by variant, "bank2.bin",
// composed from the project files and the slaves' GSD files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "image/image_values.h"
#include "profibus/device.h"

namespace core {

inline constexpr std::size_t kImageHeaderBytes = 2048;
inline constexpr std::size_t kStationCount = 128;
inline constexpr std::size_t kStationEntryBytes = 20;
inline constexpr std::size_t kStationTableBytes = kStationCount * kStationEntryBytes;  // 2,560
inline constexpr std::size_t kOffsetMapBytes = 2048;
// The image buffer of every variant.
inline constexpr std::size_t kImageMaxBytes = 100001;
// Variant 10: "bank.bin" lies at 0x068000 and the protection word at 0x078000;
// the updater writes one zero block past the last full one.
inline constexpr std::size_t kCanImageMaxBytes = 65535;
// Device address "bank.bin" is built for, and that of its first slave block.
inline constexpr uint32_t kImageDeviceAddress = 0x068000;
inline constexpr uint32_t kFirstBlockAddress =
    kImageDeviceAddress + kImageHeaderBytes + kStationTableBytes;  // 0x069200

inline constexpr int kBacnetTypeCount = 9;
inline constexpr std::size_t kBacnetEntryCount = 2048;
inline constexpr std::size_t kBacnetEntryBytes = 32;
inline constexpr std::size_t kBacnetTableBytes = kBacnetEntryCount * kBacnetEntryBytes;  // 65,536
inline constexpr std::size_t kBacnetMnemonicBytes = 17;  // 16 characters and a zero

// One object of the BACnet table ("bank2.bin" of variant 7).
struct BACnet_Entry {
  uint32_t position = 0;  // first byte of the object within the slave's data
  uint16_t eng_unit = 0;
  uint8_t length = 0;
  uint8_t direction = 0;  // 0 read, 1 write
  std::array<uint8_t, kBacnetMnemonicBytes> mnemonic{};
  uint8_t start_bit = 0;
  uint8_t profibus_id = 0;
};

inline constexpr int kCanopenTableCount = 6;

// Station kinds.
inline constexpr uint8_t kStationNone = 0;
inline constexpr uint8_t kStationMaster = 1;
inline constexpr uint8_t kStationSlave = 4;
inline constexpr uint8_t kStationSlaveFromDevice = 5;  // modules as the device reports them

struct Station_Entry {
  uint8_t kind = kStationNone;
  uint8_t flags = 0;            // bit 0 reset on loss, bit 1 broadcast
  uint16_t modbus_timeout = 0;  // units of 128 ms
  uint16_t reserved = 0;
  uint16_t min_slave_interval = 0;
  uint32_t prm_address = 0;
  uint32_t cfg_address = 0;
  uint32_t data_address = 0;
};

// One address's slave data.
struct SIIP {
  bool Exist = false;
  uint16_t IdentNum = 0;
  uint8_t Max_Prm_Len = 0;        // not placed in the image
  std::vector<uint8_t> Prm_Data;  // the parameter telegram
  uint8_t Len_Conf_Mod = 0;       // always 0: ConfMod has its own length
  std::vector<uint8_t> ConfMod;   // the configuration telegram
  uint8_t Num_Data_Inp = 0;       // length of the data block
};

// A slave as the offset map needs it (variants 4, 5, 10).
struct Offset_Slave {
  uint8_t ID = 0;
  int32_t Num_Inp = 0;
  int32_t Num_Out = 0;  // low byte of the file's value
};

// A slave as the CANopen tables need it (variant 8).
struct PROFI_Dev {
  int32_t ID = 0;
  int32_t Num_Inp = 0;
  int32_t Num_Out = 0;
  int32_t Add_Inp = 0;  // Num_Inp of the slaves before it in the file
  int32_t Add_Out = 0;  // Num_Out of the slaves before it
};

// One entry of the CANopen tables (variant 8): 32 bytes in "bank2.bin".
inline constexpr std::size_t kCanopenEntryBytes = 32;
inline constexpr std::array<std::size_t, kCanopenTableCount> kCanopenCapacity = {512, 512, 256, 256, 128, 128};
inline constexpr std::size_t kCanopenImageBytes = 57344;
inline constexpr uint16_t kCanopenNoAddress = 0xFFFF;
struct CANopen_Entry {
  uint32_t cob_id = 0;    // PDO tables
  uint16_t index = 0;     // SDO tables
  uint8_t sub_index = 0;  // SDO tables
  uint8_t node_id = 0;    // SDO client tables
  uint32_t time = 0;      // poll time, time-out or send time
  // Byte numbers within the slave's data.
  std::array<uint16_t, 8> address = {kCanopenNoAddress, kCanopenNoAddress, kCanopenNoAddress, kCanopenNoAddress,
                                     kCanopenNoAddress, kCanopenNoAddress, kCanopenNoAddress, kCanopenNoAddress};
  uint8_t byte_count = 0;  // NByte or Dimension
  uint8_t direction = 0;   // 0, 1, or 3 for written on change
  uint8_t profibus_id = 0;
  bool operator==(const CANopen_Entry&) const = default;
};

// "Net_Profi.xml" as the composer reads it: the network reader's slaves and,
// for each, the user parameter bytes its telegram carries after the first 7.
struct StoreNetwork {
  std::vector<profibus::Device> devices;
  std::vector<std::vector<uint8_t>> user_prm;
};

// Where the composer finds its files.
struct StoreContext {
  int variant = 10;
  std::filesystem::path project_dir;  // the configuration's folder; images go to its "bin"
  std::filesystem::path bacnet_set_access_file;
  std::filesystem::path pdo_access_file;
  std::filesystem::path sdo_client_access_file;
  std::filesystem::path sdo_server_access_file;
};

// The context of the program state (g_project_dir and the file paths).
StoreContext ProgramStoreContext(int variant);

// The configuration store: the composer's buffers and tables, rebuilt from the
// project files by every composition.
class ConfigStore {
 public:
  explicit ConfigStore(StoreContext context);

  const StoreContext& context() const { return context_; }

  // Composes everything in memory. Throws CompositionError, naming the file
  // and the value, when a required value is missing or bad or the image does
  // not fit; no file is written then.
  void BuildDeviceImage();
  // Writes "bank.bin" and, when composed, "bank2.bin" into the "bin" folder as
  // one: both or neither. Throws platform::FileError; no old file is lost: it
  // stays at its name, or where the clean-up could not put it back, under the
  // name the error gives. platform::LeftOverFileError: both new files stand,
  // but a file no longer needed could not be removed.
  // platform::PartWrittenFileError: the clean-up could not put both back; it
  // says what each holds.
  void WriteDeviceImageFiles() const;

  // The header builders' parts, callable on their own.
  int32_t BuildImageHeader();  // the master's address, 0..255
  void BuildSlaveArea(uint8_t master);

  // Variants 4, 5, 10, after BuildSlaveArea: g_offset_map from "DefOffset.xml"
  // and g_offset_slaves; all 0xFF without the file.
  void BuildOffsetMap();

  // Variant 8, before the header: g_canopen_tables and g_canopen_counts from
  // the SDO server, SDO client and PDO access files (the context's, else the
  // project's), keeping the rows whose slave is in "Net_Profi.xml", packed
  // into g_table_image. More rows than a table takes, a missing section or a
  // missing or bad attribute stop the composition.
  void LoadProfiDevList();
  void ClearCanopenTables();
  void LoadCanopenAccess();
  void PackCanopenTables();
  // Index of the first slave of g_profi_dev_list with that address, or -1.
  int32_t FindProfiDev(int32_t id) const;

  // Variant 7, before the header: g_bacnet_table and g_bacnet_counts from
  // "BACnet_SetAccess.xml" (the context's file, else the project's), packed
  // into g_table_image. More than kBacnetEntryCount objects stop the
  // composition.
  void ClearBacnetTables();
  void LoadBacnetObjects();
  void PackBacnetTables();

  // Buffers; each length is its size().
  std::vector<uint8_t> g_image_header;  // 2,048 bytes once composed
  std::vector<uint8_t> g_slave_area;    // station table, then the slave blocks
  std::vector<uint8_t> g_image;         // "bank.bin"
  std::vector<uint8_t> g_offset_map;    // "bank2.bin" of 4, 5, 10; empty: not composed
  std::vector<uint8_t> g_table_image;   // "bank2.bin" of 7, 8; empty: not composed

  std::array<Station_Entry, kStationCount> g_station_table{};
  std::array<SIIP, kStationCount> g_siip{};
  std::vector<Offset_Slave> g_offset_slaves;

  std::vector<BACnet_Entry> g_bacnet_table;  // kBacnetEntryCount once cleared
  std::array<uint32_t, kBacnetTypeCount> g_bacnet_counts{};
  uint32_t g_bacnet_device_id = 0;
  std::array<uint32_t, kCanopenTableCount> g_canopen_counts{};
  std::vector<PROFI_Dev> g_profi_dev_list;
  // Every entry of each table, the first count of them in use.
  std::array<std::vector<CANopen_Entry>, kCanopenTableCount> g_canopen_tables;

 private:
  std::filesystem::path ProjectFile(const char* name) const { return context_.project_dir / name; }
  // Read once per composition.
  const StoreNetwork& Network();

  StoreContext context_;
  std::optional<StoreNetwork> network_;
};

// The 2,048-byte offset map of "DefOffset.xml" over these slaves (the k-th
// `Nodo_DNET` for the k-th slave): entry p of each half carries the slave's
// address and byte number, 0xFF 0xFF where no byte is placed. Positions at or
// above the variant's limit (455 in 5 and 10, 500 in 4) place nothing. Throws
// CompositionError when a slave's `Nodo_DNET` lacks `ByteIN` or `ByteOUT`.
std::vector<uint8_t> OffsetMapFrom(const platform::XmlDocument& def_offset, const std::vector<Offset_Slave>& slaves,
                                   int variant);

// "Update Device" before its update dialog opens: with a configuration open,
// composes the images and writes them; without one, nothing. The text of the
// error to show, or none; the update dialog opens only when there is none.
std::optional<std::string> UpdateDeviceImages(ConfigStore& store, bool configuration_open);

}  // namespace core
