/*
 * Tests the IPv4 text check and the ping address proposed from a configuration's pargen.xml.
 * Valid_IP accepts four dot-separated decimal parts, each from 0 to 255, allows blanks around
 * them, and on success hands out the parts trimmed but otherwise as written. ProposedPingAddress
 * reads Eth_IP1 to Eth_IP4 under any root element; each part that is missing, or is not an
 * in-range decimal, becomes 255. The whole address is all-255 when the file is absent or the path
 * is under two characters, while a file that does not parse throws XmlError.
 */
#include "core/device_address.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/files.h"
#include "platform/xml.h"
#include "support/temp_dir.h"

namespace {

struct ValidIpCase {
  const char* text;
  bool valid;
  std::array<const char*, 4> parts;  // as the edits receive them when valid
};

// Hexadecimal, signs, empty parts, trailing text and a fifth part all fail, as does any part above
// 255.
const ValidIpCase kValidIp[] = {
    {"192.168.2.205", true, {"192", "168", "2", "205"}},
    {" 10 . 0 . 0 . 1 ", true, {"10", "0", "0", "1"}},
    {"192.168.002.010", true, {"192", "168", "002", "010"}},  // leading zeros: decimal
    {"0.0.0.0", true, {"0", "0", "0", "0"}},
    {"255.255.255.255", true, {"255", "255", "255", "255"}},
    {"1.2", false, {}},
    {"1.2.3", false, {}},
    {"1.2.3.256", false, {}},
    {"1.2.3.4.5", false, {}},  // the fourth part keeps the further dots
    {"a.2.3.4", false, {}},
    {"1.2.3.4x", false, {}},
    {"0x0A.0.0.1", false, {}},
    {"1..3.4", false, {}},
    {"-1.2.3.4", false, {}},
    {"", false, {}},
};

TEST(Valid_IP, PartsAreDecimalIntegersUpTo255) {
  for (const ValidIpCase& c : kValidIp) {
    std::string ip1, ip2, ip3, ip4;
    ASSERT_EQ(core::Valid_IP(c.text, ip1, ip2, ip3, ip4), c.valid) << '"' << c.text << '"';
    if (!c.valid) continue;
    EXPECT_EQ((std::array<std::string, 4>{ip1, ip2, ip3, ip4}),
              (std::array<std::string, 4>{c.parts[0], c.parts[1], c.parts[2], c.parts[3]}))
        << c.text;
  }
}

struct ProposalCase {
  const char* name;
  const char* pargen;  // nullptr: no file
  const char* address;
};

// Each part is judged alone: a missing Eth_IP3 gives 255 only in that position, while 0x0A, 300, a
// and an empty element each become 255; blanks and leading zeros are accepted, so " 010" reads as
// 10.
const ProposalCase kProposals[] = {
    {"Full", "<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4></Par_Gen>",
     "192.168.0.5"},
    {"ThirdMissing", "<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP4>5</Eth_IP4></Par_Gen>",
     "192.168.255.5"},
    {"NotNumbers", "<X><Eth_IP1>0x0A</Eth_IP1><Eth_IP2>300</Eth_IP2><Eth_IP3>a</Eth_IP3><Eth_IP4></Eth_IP4></X>",
     "255.255.255.255"},
    {"LeadingZerosAndBlanks",
     "<X><Eth_IP1> 010</Eth_IP1><Eth_IP2>002 </Eth_IP2><Eth_IP3>1</Eth_IP3><Eth_IP4>1</Eth_IP4></X>", "10.2.1.1"},
    {"RootNameNotChecked",
     "<Other><Eth_IP1>1</Eth_IP1><Eth_IP2>2</Eth_IP2><Eth_IP3>3</Eth_IP3><Eth_IP4>4</Eth_IP4></Other>", "1.2.3.4"},
    {"NoFile", nullptr, "255.255.255.255"},
};

TEST(ProposedPingAddress, ReadsTheEthernetAddressOfTheConfiguration) {
  for (const ProposalCase& c : kProposals) {
    test_support::TempDir project;
    if (c.pargen != nullptr) project.Write("pargen.xml", c.pargen);
    EXPECT_EQ(core::ProposedPingAddress(project.path()), c.address) << c.name;
  }
  // An empty path also yields the all-255 address.
  EXPECT_EQ(core::ProposedPingAddress(""), "255.255.255.255");
  EXPECT_EQ(core::ProposedPingAddress("/"), "255.255.255.255");  // under 2 characters
}

TEST(ProposedPingAddress, UnparsableFileIsAnError) {
  test_support::TempDir project;
  // The element nesting is broken, so parsing fails and the error propagates instead of falling
  // back to 255.
  project.Write("pargen.xml", "<Par_Gen><Eth_IP1>1</Par_Gen>");
  EXPECT_THROW(core::ProposedPingAddress(project.path()), platform::XmlError);
}

}  // namespace
