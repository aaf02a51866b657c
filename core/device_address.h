// The gateway's IPv4 address as the update and ping dialogs read it: four
// parts, each a decimal integer 0..255.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// Splits the trimmed text at its first three dots into four trimmed parts
// (the fourth is the whole rest). True when there are three dots and every
// part is a decimal integer 0..255. The parts are set as far as they were found.
bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4);

inline constexpr const char* kNoPingAddress = "255.255.255.255";

// The address the test-ping dialog proposes: Eth_IP1 to Eth_IP4 of the
// project's "pargen.xml" joined with ".", "255" for a part that is missing or
// no number 0..255. kNoPingAddress without a project folder or file. Throws
// platform::XmlError or platform::FileError for a file that cannot be read.
std::string ProposedPingAddress(const std::filesystem::path& project_dir);

}  // namespace core
