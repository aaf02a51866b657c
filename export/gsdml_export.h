// The PROFINET GSDML description of the gateway in variant 6: one module per
// PROFIBUS slave, in the slot of its address. The document is written as
// literal text lines; pugixml only reads the network file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gateway {

// A load or check that stopped the export; what() is the text the user sees.
class GsdmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GsdmlSlave {
  uint8_t ID = 0;
  uint8_t Num_Inp = 0;
  uint8_t Num_Out = 0;

  friend bool operator==(const GsdmlSlave&, const GsdmlSlave&) = default;
};

inline constexpr std::size_t kMaxGsdmlSlaves = 257;
// A module takes the slot of its address; slot 0 is the access point's.
inline constexpr int kMinGsdmlAddress = 1;
inline constexpr int kMaxGsdmlAddress = 126;
// Bytes per direction of a PROFIBUS DP slave.
inline constexpr int kMaxGsdmlSlaveBytes = 244;

struct GsdmlTexts {
  std::string device_code;
  std::string product_family;
  std::string order_number;  // of the access point
};

struct GsdmlIds {
  std::string vendor_id;  // "0x" and four hexadecimal digits
  std::string device_id;
};

struct GsdmlDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

GsdmlTexts InitGsdmlTexts(int variant);
// The identifiers this build writes.
GsdmlIds BuildGsdmlIds();

// Slaves of "Net_Profi.xml" in file order, the first 257 of them; a missing
// file gives none. Throws GsdmlError when the file cannot be read, or when a
// slave's address lies outside 1..126 or repeats an earlier one, or a byte
// count lies outside 0..244.
std::vector<GsdmlSlave> LoadGsdmlSlaves(const std::filesystem::path& net_profi_file, int variant);
// Ascending by ID; equal IDs keep their order.
void SortGsdmlSlaves(std::vector<GsdmlSlave>& slaves);

// The document's lines, without line ends; slaves in sorted order.
std::vector<std::string> GsdmlLines(const std::vector<GsdmlSlave>& slaves, const GsdmlTexts& texts,
                                    const GsdmlIds& ids);

struct GsdmlFixedParts {
  std::string fix1;  // "GSDML-V2.25-Korvex-" and the device code
  std::string fix2;  // "-", the date as yyyymmdd, ".xml"
};
GsdmlFixedParts GsdmlNameParts(const std::string& device_code, const GsdmlDate& date);

// The message refusing the user part of the name, or nothing when it passes.
std::optional<std::string> CheckGsdmlUserPart(std::string_view user_part);
// fix1, the user part (after "_" unless it starts with one), fix2; an empty
// or all-blank user part adds nothing.
std::string BuildGsdmlFileName(const GsdmlFixedParts& parts, std::string_view user_part);

// The information shown once the file is written.
std::string GsdmlCreatedMessage(const std::string& name, const std::filesystem::path& folder);

}  // namespace gateway
