// What the offsets editor shows: its slaves from "Net_Profi.xml", the sizes
// of the gateway-side arrays from "pargen.xml" and the positions it offers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/xml.h"
#include "profibus/def_offset_file.h"

namespace profibus {

// PROFIBUS caps a slave's input and output data at 244 bytes each.
inline constexpr int32_t kMaxSlaveBytes = 244;

// One row of the slave grid: ID, input bytes, output bytes, model, as stored.
using SlaveDNRow = std::array<std::string, 4>;

struct SlavesDN {
  std::vector<TSlave_DN> slaves;
  std::vector<SlaveDNRow> rows;  // one per slave, same order
};

// Load_Slave_DN: one slave per child of the root, all bytes "None". `ID`,
// `Num_Inp`, `Num_Out` and `Model_N` are required; a byte count outside
// 0..244 stops the load too. Throws DefOffsetError naming the slave.
SlavesDN ReadSlavesDN(const platform::XmlDocument& document);
// A missing file gives no slave.
SlavesDN LoadSlavesDN(const std::filesystem::path& file);

struct ArraySizes {
  int32_t in = 0;   // MAX_BYTE_IN
  int32_t out = 0;  // MAX_BYTE_OUT
};

// Both OffsetLimit(variant).
ArraySizes DefaultArraySizes(int variant);
// `DN_Num_Byte_IN`/`DN_Num_Byte_OUT` in variants 5 and 10, `Num_Byte_IN`/
// `Num_Byte_OUT` in the others; a missing key, a negative value or a text that
// is not a number gives the default, a larger one the limit.
ArraySizes ReadArraySizes(const platform::XmlDocument& pargen, int variant);
// A missing file gives the defaults; one that does not parse throws DefOffsetError.
ArraySizes LoadArraySizes(const std::filesystem::path& pargen_file, int variant);

// "None", then "0" .. size-1.
std::vector<std::string> OffsetChoices(int32_t size);

}  // namespace profibus
