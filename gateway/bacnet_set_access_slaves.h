// The set-access dialog's summary of the slaves of "Net_Profi.xml". No step
// fills or shows it: the dialog keeps it empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/xml.h"

namespace gateway {

class TPROFI_Dev {
 public:
  int32_t ID = 0;  // PROFIBUS address
  std::string Name_GSD;
  std::string Name_Model;
  std::string Name_Vendor;
  int32_t Byte_IN = 0;
  int32_t Byte_Out = 0;

  // "ID = " + ID + " - " + Name_Model
  std::string Desc_Slave() const;
};

// One entry per child of the root, in order; a value that is missing or not
// a number keeps its default.
std::vector<TPROFI_Dev> ReadProfiSlaves(const platform::XmlDocument& net_profi);
// Empties the list, then fills it from the file when it exists. Throws
// platform::XmlError or platform::FileError when it cannot be read.
void Load_PROFIBUS_Slave(const std::filesystem::path& net_profi_file, std::vector<TPROFI_Dev>& list);

}  // namespace gateway
