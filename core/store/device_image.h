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

#include "core/store/image_values.h"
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
  // one: both or neither. Throws platform::FileError; the old files stay.
  void WriteDeviceImageFiles() const;

  // The header builders' parts, callable on their own.
  int32_t BuildImageHeader();  // the master's address, 0..255
  void BuildSlaveArea(uint8_t master);

  // Filled by later builders; until they exist these leave their buffers empty
  // and no "bank2.bin" is written.
  void BuildOffsetMap();
  void LoadProfiDevList();
  void ClearCanopenTables();
  void LoadCanopenAccess();
  void PackCanopenTables();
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

  std::array<uint32_t, kBacnetTypeCount> g_bacnet_counts{};
  uint32_t g_bacnet_device_id = 0;
  std::array<uint32_t, kCanopenTableCount> g_canopen_counts{};

 private:
  std::filesystem::path ProjectFile(const char* name) const { return context_.project_dir / name; }
  // "Net_Profi.xml" as the network reader gives it, read once per composition.
  const std::vector<profibus::Device>& Network();

  StoreContext context_;
  std::optional<std::vector<profibus::Device>> network_;
};

// "Update Device" before its update dialog opens: with a configuration open,
// composes the images and writes them; without one, nothing. The text of the
// error to show, or none; the update dialog opens only when there is none.
std::optional<std::string> UpdateDeviceImages(ConfigStore& store, bool configuration_open);

}  // namespace core
