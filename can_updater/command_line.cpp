/*
 * Turns the positional argument list into a CommandLine, deciding each flag by an exact text
 * comparison, and tells the automatic sequence from the manual tool.
 */
#include "can_updater/command_line.h"

#include <climits>

#include "platform/int_text.h"
#include "platform/text.h"

namespace can_updater {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  const auto arg = [&args](std::size_t position) -> std::string {
    // Positions are 1-based; a position past the last argument, or an over-long argument, gives an
    // empty string.
    if (position > args.size() || args[position - 1].size() > kArgumentMax) return {};
    return args[position - 1];
  };
  CommandLine line;
  line.PCount = args.size() > INT_MAX ? INT_MAX : static_cast<int>(args.size());
  line.Com_Port = arg(1);
  line.CAN_Baud = platform::ParseDecimalText(arg(2)).value_or(-1);
  // Only the third argument is upper-cased, so "fw" counts here while "fr", "pw" or "pr" do not.
  line.PFirm = platform::UpperAscii(arg(3)) == "FW";
  line.PRFirm = line.PFirm && arg(4) == "FR";
  line.PProj = arg(5) == "PW";
  line.PRProj = line.PProj && arg(6) == "PR";
  line.Firm_File = arg(7);
  line.Proj_File = arg(8);
  return line;
}

bool IsAutomatic(const CommandLine& line) { return line.PCount > 0 && (line.PFirm || line.PProj); }

}  // namespace can_updater
