// The gateway's own PROFIBUS GSD file (revision 5): a modular DP slave whose
// input and output bytes are offered in modules of 64 bytes. The sizes are
// the keys Profi_NB_IN and Profi_NB_OUT of the project's "pargen.xml", which
// only a user adds by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gateway {

// A size that stopped the writer; what() is the text the user sees.
class GatewayGsdError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes per direction of a PROFIBUS DP slave.
inline constexpr int32_t kMaxGsdExportBytes = 244;
inline constexpr int32_t kGsdModuleBytes = 64;

struct GsdExportSizes {
  int32_t I = 0;  // input bytes
  int32_t O = 0;  // output bytes
  int32_t MI = 0;  // input modules
  int32_t MO = 0;  // output modules
};

// I and O with MI and MO derived from them; both in 0..244.
GsdExportSizes SizesFor(int32_t input_bytes, int32_t output_bytes);

// The sizes in "pargen.xml" as it is now: a missing file or key gives 0.
// Throws GatewayGsdError for a file that cannot be read or parsed, a text
// that is not an integer or a size outside 0..244.
GsdExportSizes LoadGsdExportSizes(const std::filesystem::path& pargen_file);

// The file's lines, without line ends.
std::vector<std::string> GatewayGsdLines(const GsdExportSizes& sizes, std::string_view ident_number);

enum class GsdWriteResult { kWritten, kNothingToWrite };

// Reads the sizes from core::g_pargen_file and writes the file over target
// (atomically), with this build's ident number; with both sizes 0 nothing is
// written. Throws GatewayGsdError, or platform::FileError when the save fails.
GsdWriteResult WriteGatewayGsd(const std::filesystem::path& target);

// Shown when both sizes are 0.
std::string NothingToWriteMessage();

}  // namespace gateway
