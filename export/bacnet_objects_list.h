// The BACnet objects list of variant 7: a ";"-separated text file with one
// line per object of "BACnet_SetAccess.xml" (name, instance, kind, unit and
// direction) for the engineer who sets up the BACnet side.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xml.h"

namespace gateway {

// A list that could not be built; what() is the text the user sees.
class BacnetObjectsListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of the list.
class TBACnet_Obj_815 {
 public:
  std::string Name_Var_BACnet;  // the first 16 characters of the mnemonic
  std::string Instance;         // empty for a kind outside the nine
  std::string Type_Var;         // Data_Type as stored
  std::string Unit_Var;
  std::string Read_Write;  // "Read" or "Write"

  bool operator==(const TBACnet_Obj_815&) const = default;
};

inline constexpr const char* kBacnetObjectsHeader =
    "Var Description; Istance; BACnet Data Type; BACnet Eng. Unit; Read/Write";

// Every row of BACnet_in_Read, then every row of BACnet_in_Write; the nine
// instance counters run on from the read rows into the write rows. Throws
// BacnetObjectsListError when a row lacks Data_Type, Eng_Unit or Mnemonic or
// its Eng_Unit is not an integer.
std::vector<TBACnet_Obj_815> ReadBacnetObjectList(const platform::XmlDocument& document);
// No file: an empty list. Also throws for a file that cannot be read or parsed.
std::vector<TBACnet_Obj_815> BuildBacnetObjectList(const std::filesystem::path& set_access_file);

// The file's bytes: the header and one line per object, CR LF after each,
// Windows-1252. A field holding ";", a double quote, CR or LF is quoted, its
// quotes doubled, right after its ";".
std::string BacnetObjectsCsv(const std::vector<TBACnet_Obj_815>& objects);
// Atomic write; throws platform::FileError.
void WriteBacnetObjectsCsv(const std::filesystem::path& target, const std::vector<TBACnet_Obj_815>& objects);

// The list of that file written to the target; nothing is written when it stops.
void MakeBacnetObjectsMap(const std::filesystem::path& target, const std::filesystem::path& set_access_file);
// In variant 7 the list of the project's "BACnet_SetAccess.xml"; in any other
// variant nothing at all. False when nothing was written for the variant.
bool ExportBacnetObjectsMap(const std::filesystem::path& target);

}  // namespace gateway
