// The updater's command line: eight positional arguments, taken from argv as
// they come (the configurator passes each one as one element).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace can_updater {

inline constexpr std::size_t kArgumentCount = 8;
// Longer arguments read as empty: no port or path is that long.
inline constexpr std::size_t kArgumentMax = 4096;

struct CommandLine {
  int PCount = 0;
  std::string Com_Port;   // 1
  int CAN_Baud = -1;      // 2: rate index; -1 when not a decimal number
  bool PFirm = false;     // 3 upper-cased is "FW"
  bool PRFirm = false;    // 4 is "FR", with PFirm only
  bool PProj = false;     // 5 is "PW"
  bool PRProj = false;    // 6 is "PR", with PProj only
  std::string Firm_File;  // 7
  std::string Proj_File;  // 8: "bank.bin" and "bank2.bin" are appended to it
};

// args: argv without the program. A missing argument reads as empty; those
// beyond the eighth are counted and ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// With arguments and "FW" or "PW" the window runs the automatic sequence;
// otherwise it is the manual tool.
bool IsAutomatic(const CommandLine& line);

}  // namespace can_updater
