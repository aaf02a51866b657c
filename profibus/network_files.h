// The network files of a project: "Net_Profi.xml" (the slaves),
// "Profi_Opt.xml" (the master's watchdog factors) and, in variant 7,
// "BACnet_SetAccess.xml" (the BACnet objects over the slaves' bytes).
// One reader serves the network editor and the image composer.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_place.h"
#include "platform/xml.h"
#include "profibus/device.h"

namespace profibus {

// A load that stopped: the file, the slave (by position, from 1, and address),
// the value and why. what() is the text the user sees.
class NetworkFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MasterOptions {
  std::string WD_Fact1 = "0x1E";  // as typed, never normalised
  std::string WD_Fact2 = "0x0A";
};

// A byte list of a `Device` element (`Prm_Data`, `Prm_Data_Modify`): whether
// it is there, its child count, and the numbers of its children in order up
// to the first that is not a number. The network editor keeps a list only
// whole; the image composer takes the edited bytes up to the first bad one.
struct PrmListReading {
  bool present = false;
  std::size_t children = 0;
  std::vector<int32_t> leading;
  bool Whole() const { return leading.size() == children; }
};
PrmListReading ReadPrmList(const platform::XmlNode& device, std::string_view name);

// A value of a `Device` element that the reader let default: absent (no
// text), or not a number (its text).
struct DefaultedValue {
  std::string_view name;
  std::optional<std::string> text;
};

// What the reader saw of a slave beyond its `Device`, for the image composer,
// which requires some of the values the editor lets default: those values in
// the order read, and both byte lists as they stand.
struct DeviceReading {
  std::vector<DefaultedValue> defaulted;
  PrmListReading prm_data;
  PrmListReading prm_data_modify;
};

// Slaves of "Net_Profi.xml"; a missing file gives none. Throws NetworkFileError
// (also for a file that does not parse, with the reader's message) when a
// required value is missing or bad, a GSD file name is not a plain file name,
// or a length or count is beyond the record's arrays.
std::vector<Device> LoadNetProfi(const std::filesystem::path& file, int variant);
std::vector<Device> ReadNetProfi(const platform::XmlDocument& document, int variant);
// The same, with one reading a slave in `readings`.
std::vector<Device> ReadNetProfi(const platform::XmlDocument& document, int variant,
                                 std::vector<DeviceReading>& readings);
platform::XmlDocument NetProfiDocument(const std::vector<Device>& devices);

// "Profi_Opt.xml"; a missing file keeps the defaults.
MasterOptions LoadProfiOpt(const std::filesystem::path& file);
MasterOptions ReadProfiOpt(const platform::XmlDocument& document);
platform::XmlDocument ProfiOptDocument(const MasterOptions& options);

// Adds the rows of "BACnet_SetAccess.xml" to the rule lists of the slaves they
// name; rows naming no slave are dropped. A missing file adds nothing.
void LoadBacnetSetAccess(const std::filesystem::path& file, std::vector<Device>& devices);
// The same from a document; on an error the lists are left as they were.
void ReadBacnetSetAccess(const platform::XmlDocument& document, std::vector<Device>& devices);
platform::XmlDocument BacnetSetAccessDocument(const std::vector<Device>& devices);

// A slave's place in "Net_Profi.xml", for messages: its position from 1 and,
// when known, its address ("slave 2 at address 5").
platform::FilePlace SlavePlace(const platform::FilePlace& file, std::size_t index, std::optional<int32_t> address);

// Index of the first slave with that address, or -1.
int Find_PROFIBUS_Slave(const std::vector<Device>& devices, int32_t app_id);

// The files of a project together, in the editor's order.
struct NetworkPaths {
  std::filesystem::path net_profi;          // "Net_Profi.xml"
  std::filesystem::path profi_opt;          // "Profi_Opt.xml"
  std::filesystem::path bacnet_set_access;  // "BACnet_SetAccess.xml", variant 7 only
  std::filesystem::path def_offset;         // "DefOffset.xml", written only when its slaves change
};

struct Network {
  std::vector<Device> Devices;
  MasterOptions Options;
};

// "Net_Profi.xml", then "Profi_Opt.xml", then in variant 7 the BACnet rows;
// the first error stops it with NetworkFileError and nothing is returned.
Network LoadNetwork(const NetworkPaths& paths, int variant);

// Writes the files whole in the same order, and "DefOffset.xml" when its new
// text is given, as one (platform::WriteFilesAtomic): a failure throws
// platform::FileError and every file keeps what it held, or, where the
// clean-up could not put them back, platform::PartWrittenFileError says what
// each holds; platform::LeftOverFileError: all written, a file no longer
// needed stays.
void SaveNetwork(const NetworkPaths& paths, const std::vector<Device>& devices, const MasterOptions& options,
                 int variant, const std::optional<std::string>& def_offset = std::nullopt);

}  // namespace profibus
