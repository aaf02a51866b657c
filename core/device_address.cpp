/*
 * Reads the gateway address in two ways. Valid_IP splits and checks typed text.
 * ProposedPingAddress rebuilds an address from the project's pargen.xml, using 255 for each part
 * it cannot read.
 */
#include "core/device_address.h"

#include <array>
#include <optional>

#include "platform/files.h"
#include "platform/icmp.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace core {

bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3, std::string& ip4) {
  std::string_view rest = platform::Trim(IP);
  // Only three dots are cut off; further dots stay in the fourth part. For example, "1.2.3.4.5"
  // leaves ip4 as "4.5", which fails the number check.
  for (std::string* part : {&ip1, &ip2, &ip3}) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    *part = std::string(platform::Trim(rest.substr(0, dot)));
    rest.remove_prefix(dot + 1);
  }
  ip4 = std::string(platform::Trim(rest));
  for (const std::string* part : {&ip1, &ip2, &ip3, &ip4}) {
    if (!platform::ParseAddressPart(*part)) return false;
  }
  return true;
}

std::string ProposedPingAddress(const std::filesystem::path& project_dir) {
  const std::filesystem::path file = project_dir / "pargen.xml";
  // A folder path shorter than two characters counts as no project.
  if (project_dir.string().size() < 2 || !platform::IsFile(file)) return kNoPingAddress;
  const platform::XmlDocument document = platform::XmlDocument::LoadFile(file);
  const platform::XmlNode root = document.Root();
  std::string address;
  for (const char* key : {"Eth_IP1", "Eth_IP2", "Eth_IP3", "Eth_IP4"}) {
    // Without a root element every part becomes 255.
    const std::optional<std::string> text = root ? root.ChildText(key) : std::nullopt;
    const std::optional<uint8_t> part = text ? platform::ParseAddressPart(*text) : std::nullopt;
    if (!address.empty()) address += '.';
    address += part ? std::to_string(*part) : "255";
  }
  return address;
}

}  // namespace core
