// The gateway's electronic data sheet (EDS 4.0) as a CANopen device: fixed
// text but for the COB-IDs of its ten receive and ten transmit PDOs, taken
// from an optional "pdo.xml" in the project folder, which nothing writes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xml.h"

namespace gateway {

// A "pdo.xml" that stopped the writer; what() is the text the user sees.
class EdsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The maker's identity in the CANopen world: the numbers as "0x" and
// hexadecimal digits, the order code as plain text.
struct EdsIdentity {
  std::string vendor_number;
  std::string product_number;
  std::string order_code;
};

// The values this build was configured with.
EdsIdentity BuildEdsIdentity();

inline constexpr int kEdsPdoCount = 10;

// Entry n (from 1) is present when its count is at least n.
struct PdoCobIds {
  std::array<int32_t, kEdsPdoCount> receive{};   // from Profi_OUT_to_TPDO
  std::array<int32_t, kEdsPdoCount> transmit{};  // from Profi_IN_to_TPDO
  int receive_count = 0;
  int transmit_count = 0;
};

// Both sections by name among the root's children; the count of a section is
// its number of child elements, of which the first ten give COB-IDs. Throws
// EdsError for a missing section, or for one of those ten without an integer
// Cob_Id.
PdoCobIds ReadPdoCobIds(const platform::XmlDocument& document);
// No file: no entries. Throws EdsError, also for a file that cannot be read or parsed.
PdoCobIds LoadPdoCobIds(const std::filesystem::path& pdo_file);

// The text's lines without line ends.
std::vector<std::string> EdsLines(const PdoCobIds& cob_ids, const EdsIdentity& identity);
// Every line, the last too, followed by CR LF.
std::string EdsText(const PdoCobIds& cob_ids, const EdsIdentity& identity);

// Reads core::g_project_dir / "pdo.xml" and writes the whole text over target
// (atomically). Throws EdsError, or platform::FileError when the save fails;
// nothing is written then.
void WriteEdsFile(const std::filesystem::path& target, const EdsIdentity& identity = BuildEdsIdentity());

}  // namespace gateway
