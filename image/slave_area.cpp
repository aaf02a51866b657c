// BuildSlaveArea: the station table and the three blocks of every configured
// slave, from "Profi_Opt.xml", "Net_Profi.xml" and the slaves' GSD files.
#include <algorithm>
#include <map>

#include "image/byte_put.h"
#include "image/device_image.h"
#include "platform/file_place.h"
#include "platform/files.h"
#include "profibus/def_offset_file.h"
#include "profibus/network_files.h"
#include "profibus/slave_rebuild.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using profibus::Device;

// Byte 0 of each parameter block; the sync and freeze bits are added only when the GSD file
// supports them and the slave enables them.
constexpr uint8_t kStationStatus = 0x88;  // lock request, watchdog on
constexpr uint8_t kSyncRequest = 0x20;
constexpr uint8_t kFreezeRequest = 0x10;
constexpr uint8_t kMinStationDelay = 0x0B;
// The leading bytes of each parameter block, filled from the GSD file and Profi_Opt.xml values
// ahead of the user bytes.
constexpr std::size_t kTelegramHeader = 7;
// Larger blocks are refused below rather than truncated.
constexpr std::size_t kMaxBlockBytes = 255;  // one length byte
constexpr int32_t kMaxSlaveAddress = 126;

uint8_t Lo8(int64_t value) { return static_cast<uint8_t>(value); }
uint16_t Lo16(int64_t value) { return static_cast<uint16_t>(value); }

// Names a slave by its position in Net_Profi.xml and its address; every error for that slave is
// built from it.
platform::FilePlace SlaveName(std::size_t index, const Device& device) {
  return profibus::SlavePlace(platform::FilePlace("Net_Profi.xml"), index, device.ID);
}

// The user parameter bytes of a slave's telegram: the edited ones, as many as
// the list has children, read up to the first that is not a number (the rest
// stay 0); without a first edited byte, the device bytes, every one a number.
std::vector<uint8_t> UserPrmBytes(const profibus::DeviceReading& reading, const platform::FilePlace& who) {
  // Positions past the parsed leading values stay 0: with 5 children and leading {1, 2} this gives
  // 1, 2, 0, 0, 0; leading must not hold more values than children.
  const auto low_bytes = [](const profibus::PrmListReading& list) {
    std::vector<uint8_t> bytes(list.children, 0);
    std::transform(list.leading.begin(), list.leading.end(), bytes.begin(), Lo8);
    return bytes;
  };
  const profibus::PrmListReading& edited = reading.prm_data_modify;
  // The edited list wins only when its first value parsed; otherwise the device list is used and
  // must be complete.
  if (!edited.leading.empty()) return low_bytes(edited);
  const profibus::PrmListReading& device = reading.prm_data;
  if (!device.present) throw CompositionError(who.Element("Prm_Data").Missing());
  if (!device.Whole()) throw CompositionError(who.Element("Prm_Data").Problem("holds a value that is not a number"));
  return low_bytes(device);
}

// Values the network reader lets default but this builder cannot do without.
bool IsRequired(std::string_view name) {
  // Any of these among a slave's defaulted values stops the composition; other defaulted values
  // pass.
  return name == "Prm_Data_Len" || name == "Min_Slave_Intervall" || name == "Mod_Conf_readed_from_Dev";
}

// Refuses a slave without the values this builder requires, and gives each
// slave's user parameter bytes.
std::vector<std::vector<uint8_t>> ComposerValues(const std::vector<profibus::DeviceReading>& readings,
                                                 const std::vector<Device>& devices) {
  std::vector<std::vector<uint8_t>> user_prm;
  // Stops at the shorter list, so user_prm[i] belongs to devices[i].
  for (std::size_t i = 0; i < readings.size() && i < devices.size(); ++i) {
    const platform::FilePlace who = SlaveName(i, devices[i]);
    for (const profibus::DefaultedValue& value : readings[i].defaulted) {
      if (!IsRequired(value.name)) continue;
      const platform::FilePlace place = who.Element(value.name);
      // The first required defaulted value throws, as "not a number" when it had text and as
      // missing when it had none.
      throw CompositionError(value.text ? place.NotANumber(*value.text) : place.Missing());
    }
    user_prm.push_back(UserPrmBytes(readings[i], who));
    // Every module parameter entry needs a matching selection entry.
    if (devices[i].Prm_Data_Module.size() > devices[i].Mod_Sel.size()) {
      throw CompositionError(who.Element("Mod_Sel_Prm")
                                 .Problem("has more entries (" + std::to_string(devices[i].Prm_Data_Module.size()) +
                                          ") than \"Mod_Sel\" (" + std::to_string(devices[i].Mod_Sel.size()) + ")"));
    }
  }
  return user_prm;
}

void AppendBlock(std::vector<uint8_t>& area, std::span<const uint8_t> bytes) {
  // Only the low 8 bits of the size fit, so callers keep blocks at 255 bytes or fewer.
  area.push_back(static_cast<uint8_t>(bytes.size()));
  area.insert(area.end(), bytes.begin(), bytes.end());
}

}  // namespace

const StoreNetwork& ConfigStore::Network() {
  // Cached after the first successful call; a throw leaves network_ empty, so the next call reads
  // the file again, and a missing file caches an empty network.
  if (network_) return *network_;
  StoreNetwork network;
  if (const std::optional<platform::XmlDocument> document = LoadStoreFile(ProjectFile("Net_Profi.xml"))) {
    std::vector<profibus::DeviceReading> readings;
    try {
      network.devices = profibus::ReadNetProfi(*document, context_.variant, readings);
    } catch (const profibus::NetworkFileError& error) {
      throw CompositionError(error.what());
    }
    network.user_prm = ComposerValues(readings, network.devices);
  }
  network_ = std::move(network);
  return *network_;
}

void ConfigStore::BuildSlaveArea(uint8_t master) {
  const int v = context_.variant;
  const bool offset_slaves = profibus::HasDefOffset(v);
  g_offset_slaves.clear();
  // Every station and SIIP is reset on each call so nothing from an earlier composition survives;
  // only the master's entry is marked.
  for (std::size_t a = 0; a < kStationCount; ++a) {
    g_station_table[a] = Station_Entry{};
    if (a == master) g_station_table[a].kind = kStationMaster;
    g_siip[a] = SIIP{};
  }

  // Used when Profi_Opt.xml or the factor is missing.
  uint8_t wd1 = 30;
  uint8_t wd2 = 10;
  if (const std::optional<platform::XmlDocument> options = LoadStoreFile(ProjectFile("Profi_Opt.xml"))) {
    const ValueReader factors(options->Root().Child("WD_Time"), "Profi_Opt.xml");
    wd1 = Lo8(factors.Optional("WD_Fact1", wd1));
    wd2 = Lo8(factors.Optional("WD_Fact2", wd2));
  }

  // Each GSD file is parsed once per composition; slaves of one type share it.
  // A file is dropped after its last slave, so that the next parse reuses its
  // memory instead of taking fresh pages.
  std::map<std::string, profibus::TGSD_File> parsed;
  const std::vector<Device>& devices = Network().devices;
  // Counts slaves per GSD name so the parsed file can be dropped after its last user; the
  // string_view keys point into devices, which outlive this function.
  std::map<std::string_view, int> slaves_left;
  for (const Device& d : devices) ++slaves_left[d.Nome_GDS];
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    const platform::FilePlace who = SlaveName(i, d);
    // One station entry per address: a second slave there, or one on the
    // master's, would corrupt the table.
    if (d.ID < 0 || d.ID > kMaxSlaveAddress) throw CompositionError(who.Problem("the address lies outside 0..126"));
    const auto a = static_cast<std::size_t>(d.ID);
    // Exist is set below for every accepted slave, which is what makes a repeated address
    // detectable.
    if (g_siip[a].Exist) throw CompositionError(who.Problem("a second slave at this address"));
    if (a == master) throw CompositionError(who.Problem("the address is the master's own (\"Profi_ID\")"));
    // Num_Out sizes the data block, which has a one-byte length.
    if (d.Num_Out < 0 || d.Num_Out > static_cast<int32_t>(kMaxBlockBytes)) {
      throw CompositionError(who.Element("Num_Out").Problem(std::to_string(d.Num_Out) + " is outside 0..255"));
    }

    Station_Entry& entry = g_station_table[a];
    SIIP& siip = g_siip[a];
    const uint8_t sync = Lo8(d.Ena_Sync);
    const uint8_t freeze = Lo8(d.Ena_Freeze);
    entry.flags = d.Reset_Data_PROFI;
    // Bit 1 marks broadcast sending, never for variant 7.
    if (v != 7 && d.Send_in_Broadcast) entry.flags |= 2;
    const uint8_t reset_modbus = v == 8 ? 0 : d.Reset_Data_Modbus;
    // Rounds up to units of 128: TO_Modbus 300 gives (300 + 127) / 128 = 3.
    if (reset_modbus == 1) entry.modbus_timeout = Lo16((int64_t{d.TO_Modbus} + 127) / 128);
    const bool manual = d.Use_Usr_PRM_Manually;
    // Clamped into 0..kPrmBytes before being used as a copy length.
    const auto manual_len = static_cast<std::size_t>(
        std::clamp<int32_t>(d.Len_Usr_PRM_Manually, 0, static_cast<int32_t>(profibus::kPrmBytes)));

    entry.kind = d.Mod_Conf_readed_from_Slave ? kStationSlaveFromDevice : kStationSlave;
    siip.Exist = true;
    siip.IdentNum = Lo16(d.Index_N);
    siip.Max_Prm_Len = Lo8(d.Prm_Data_Len);
    // at() throws if ComposerValues gave fewer lists than there are devices.
    const std::vector<uint8_t>& user = Network().user_prm.at(i);
    // The seven header bytes are zeroed here and filled only when the GSD file is found.
    siip.Prm_Data.assign(kTelegramHeader, 0);
    siip.Prm_Data.insert(siip.Prm_Data.end(), user.begin(), user.end());
    siip.Num_Data_Inp = Lo8(d.Num_Out);
    if (offset_slaves) g_offset_slaves.push_back(Offset_Slave{Lo8(d.ID), d.Num_Inp, Lo8(d.Num_Out)});

    if (!platform::IsPlainFileName(d.Nome_GDS)) {
      throw CompositionError(
          who.Element("Name_GSD").Problem(platform::Quoted(d.Nome_GDS) + " is not a plain file name"));
    }
    const fs::path gsd_path = context_.project_dir / "GSD_File" / d.Nome_GDS;
    // Without its GSD file the slave keeps an empty telegram header and no modules.
    if (platform::IsFile(gsd_path)) {
      auto found = parsed.find(d.Nome_GDS);
      if (found == parsed.end()) {
        profibus::TGSD_File file;
        file.NameFile_GSD = gsd_path;
        try {
          file.Decode_File();
        } catch (const profibus::GsdError& error) {
          // The line prefix is added only when the error carries a positive line number.
          const std::string line = error.line() > 0 ? "line " + std::to_string(error.line()) + ": " : "";
          throw CompositionError(
              who.Problem("the GSD file " + platform::Quoted(d.Nome_GDS) + " is refused: " + line + error.message()));
        }
        found = parsed.emplace(d.Nome_GDS, std::move(file)).first;
      }
      profibus::TGSD_File& gsd = found->second;

      if (manual) {
        // Manual bytes replace the user bytes with the first manual_len manual bytes, and they
        // also suppress the module bytes below.
        siip.Prm_Data.resize(kTelegramHeader);
        siip.Prm_Data.insert(siip.Prm_Data.end(), d.Data_Usr_PRM_Manually.begin(),
                             d.Data_Usr_PRM_Manually.begin() + static_cast<std::ptrdiff_t>(manual_len));
      }
      siip.Prm_Data[0] = kStationStatus | (gsd.Sync_Mode_supp && sync == 1 ? kSyncRequest : 0) |
                         (gsd.Freeze_Mode_supp && freeze == 1 ? kFreezeRequest : 0);
      siip.Prm_Data[1] = wd1;
      siip.Prm_Data[2] = wd2;
      siip.Prm_Data[3] = kMinStationDelay;
      siip.Prm_Data[4] = static_cast<uint8_t>(siip.IdentNum >> 8);  // most significant byte first
      siip.Prm_Data[5] = static_cast<uint8_t>(siip.IdentNum);
      siip.Prm_Data[6] = 0;

      // Fills Selected_Modules on the shared GSD object; it is cleared after use so the next slave
      // of the same type starts empty.
      profibus::RebuildSelectedModules(d, gsd);
      for (const profibus::TModule& module : gsd.Selected_Modules) {
        siip.ConfMod.insert(siip.ConfMod.end(), module.Config.begin(), module.Config.end());
        // Module parameter bytes are appended in module order, each capped at kPrmBytes, but not
        // in manual mode or for references at or above kHandModuleReference.
        if (!manual && module.Module_Reference < profibus::kHandModuleReference && module.Ext_Module_Prm_Data_Len > 0) {
          const auto length = static_cast<std::ptrdiff_t>(
              std::min<std::size_t>(static_cast<std::size_t>(module.Ext_Module_Prm_Data_Len), profibus::kPrmBytes));
          siip.Prm_Data.insert(siip.Prm_Data.end(), module.Ext_User_Prm_Data_Modify.begin(),
                               module.Ext_User_Prm_Data_Modify.begin() + length);
        }
      }
      gsd.Selected_Modules.clear();
      // Erasing invalidates found, which is not used again in this iteration.
      if (--slaves_left[d.Nome_GDS] == 0) parsed.erase(found);
    }
    entry.min_slave_interval = Lo16(d.Min_Slave_Intervall);

    // The length byte could not hold it, while the addresses would advance by it.
    for (const auto& [bytes, block] :
         {std::pair{&siip.Prm_Data, "parameter"}, std::pair{&siip.ConfMod, "configuration"}}) {
      if (bytes->size() > kMaxBlockBytes) {
        throw CompositionError(who.Problem("the " + std::string(block) + " block has " + std::to_string(bytes->size()) +
                                           " bytes, more than 255"));
      }
    }
  }

  // Addresses run from kFirstBlockAddress in station order, each block taking its length plus one
  // length byte: blocks of 10, 3 and 4 bytes start at A, A+11 and A+15, and the next slave starts
  // at A+20.
  uint32_t address = kFirstBlockAddress;
  std::size_t blocks_bytes = 0;
  for (std::size_t a = 0; a < kStationCount; ++a) {
    Station_Entry& entry = g_station_table[a];
    // The master and empty stations get no blocks and keep zero addresses.
    if (entry.kind != kStationSlave && entry.kind != kStationSlaveFromDevice) continue;
    const SIIP& siip = g_siip[a];
    const std::size_t lengths[3] = {siip.Prm_Data.size(), siip.ConfMod.size(), siip.Num_Data_Inp};
    uint32_t* addresses[3] = {&entry.prm_address, &entry.cfg_address, &entry.data_address};
    for (std::size_t b = 0; b < 3; ++b) {
      *addresses[b] = address;
      address += static_cast<uint32_t>(lengths[b] + 1);
      blocks_bytes += lengths[b] + 1;
    }
  }

  // The table comes first, then the blocks are appended in the same station order and sizes as the
  // addressing loop; the two loops must change together.
  std::vector<uint8_t> area(kStationTableBytes, 0);
  area.reserve(kStationTableBytes + blocks_bytes);
  for (std::size_t a = 0; a < kStationCount; ++a) {
    const Station_Entry& entry = g_station_table[a];
    const std::size_t at = a * kStationEntryBytes;
    area[at] = entry.kind;
    area[at + 1] = entry.flags;
    Put16(area, at + 2, entry.modbus_timeout);
    Put16(area, at + 4, entry.reserved);
    Put16(area, at + 6, entry.min_slave_interval);
    Put32(area, at + 8, entry.prm_address);
    Put32(area, at + 12, entry.cfg_address);
    Put32(area, at + 16, entry.data_address);
  }
  for (std::size_t a = 0; a < kStationCount; ++a) {
    const uint8_t kind = g_station_table[a].kind;
    if (kind != kStationSlave && kind != kStationSlaveFromDevice) continue;
    const SIIP& siip = g_siip[a];
    AppendBlock(area, siip.Prm_Data);
    AppendBlock(area, siip.ConfMod);
    // The data block is a length byte followed by Num_Data_Inp zero bytes.
    area.push_back(siip.Num_Data_Inp);
    area.insert(area.end(), siip.Num_Data_Inp, 0);
  }
  // Only this assignment publishes the area; a throw above leaves the old area but an already
  // reset station table, SIIPs and g_offset_slaves.
  g_slave_area = std::move(area);
}

}  // namespace core
