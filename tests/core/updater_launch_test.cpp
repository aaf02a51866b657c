/*
 * Tests how the updater command lines are built. EthernetUpdaterFor maps a variant to its updater
 * program and firmware, or to nothing when the variant has none. EthernetUpdateLaunch and
 * SerialUpdateLaunch join the program path and the argument vector. OptionWords turns the four
 * update flags into the words passed as arguments.
 */
#include "core/updater_launch.h"

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kApp = "/opt/tesslar";
const std::filesystem::path kMaster = "/opt/tesslar/MASTER";
const std::filesystem::path kProject = "/opt/tesslar/PROJECTS/My Plant";

// One row per variant. Variants 9 and 10 and the out-of-range -1 have no Ethernet updater, so all
// three of their strings are null.
struct VariantCase {
  int variant;
  const char* program;  // nullptr: no updater
  const char* firmware;
  const char* image;
};

// The image argument is either the bank.bin file or the bin folder, depending on the variant.
const VariantCase kVariants[] = {
    {0, "TCP_48111_Update", "sim48111.sim", "bin/bank.bin"},
    {1, "TCP_48110_Update", "sim48110.sim", "bin/bank.bin"},
    {2, "TCP_48108_Update", "sim48108.sim", "bin/bank.bin"},
    {3, "TCP_48109_Update", "sim48109.sim", "bin/bank.bin"},
    {4, "TCP_48113_Update", "sim48113.sim", "bin"},
    {5, "TCP_48106_Update", "sim48106.sim", "bin"},
    {6, "TCP_48114_Update", "sim48114.sim", "bin/bank.bin"},
    {7, "TCP_48115_Update", "sim48115.sim", "bin"},
    {8, "TCP_48107_Update", "sim48107.sim", "bin"},
    {9, nullptr, nullptr, nullptr},
    {10, nullptr, nullptr, nullptr},
    {-1, nullptr, nullptr, nullptr},
};

TEST(EthernetUpdateLaunch, EveryVariant) {
  for (const VariantCase& c : kVariants) {
    const std::optional<core::EthernetUpdater> updater = core::EthernetUpdaterFor(c.variant);
    ASSERT_EQ(updater.has_value(), c.program != nullptr) << c.variant;
    if (!updater) continue;
    const core::UpdateLaunch launch =
        core::EthernetUpdateLaunch(*updater, "192.168.2.205", {}, kApp, kMaster, kProject);
    EXPECT_EQ(launch.program, kApp / c.program) << c.variant;
    // The argument order is: device address, the fixed "2007", four option words, the firmware
    // under the master folder, then the image under the project folder. Passing {} as the options
    // gives all four words.
    const std::vector<std::string> expected = {"192.168.2.205",
                                               "2007",
                                               "FW",
                                               "FR",
                                               "PW",
                                               "PR",
                                               "/opt/tesslar/MASTER/" + std::string(c.firmware),
                                               "/opt/tesslar/PROJECTS/My Plant/" + std::string(c.image)};
    EXPECT_EQ(launch.args, expected) << c.variant;
  }
}

TEST(UpdateOptions, EachBoxGivesItsWordOrNo) {
  struct Case {
    core::UpdateOptions options;
    std::vector<std::string> words;
  };
  // Each flag gives its own word or "NO" on its own, so a read-back word stays even when its write
  // is off.
  const Case cases[] = {
      {{true, true, true, true}, {"FW", "FR", "PW", "PR"}},
      {{false, true, true, true}, {"NO", "FR", "PW", "PR"}},  // a read-back stays without its write
      {{true, false, true, false}, {"FW", "NO", "PW", "NO"}},
      {{false, false, false, false}, {"NO", "NO", "NO", "NO"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::OptionWords(c.options), c.words);
    const core::UpdateLaunch launch =
        core::EthernetUpdateLaunch(*core::EthernetUpdaterFor(4), "10.0.0.1", c.options, kApp, kMaster, kProject);
    // The option words are arguments 2 to 5 of the Ethernet vector, after the address and "2007".
    EXPECT_EQ(std::vector<std::string>(launch.args.begin() + 2, launch.args.begin() + 6), c.words);
  }
}

TEST(SerialUpdateLaunch, PortWordsFirmwareAndTheBinFolderWithItsSeparator) {
  // The serial vector starts with the port and has no "2007". The image argument is the project
  // path followed by "bin/", so "/p/Demo/" gives "/p/Demo/bin/".
  const core::UpdateLaunch launch =
      core::SerialUpdateLaunch("/dev/ttyUSB0", {true, false, true, true}, kApp, kMaster, "/p/Demo/");
  EXPECT_EQ(launch.program, kApp / "Ser_48108_Update");
  const std::vector<std::string> expected = {"/dev/ttyUSB0", "FW", "NO", "PW", "PR", "/opt/tesslar/MASTER/sim48108.sim",
                                             "/p/Demo/bin/"};
  EXPECT_EQ(launch.args, expected);
}

}  // namespace
