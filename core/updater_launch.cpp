/*
 * Builds the command line of an outside updater. It picks a variant's Ethernet updater from a
 * table, turns the four option boxes into fixed-position words, and assembles the program and its
 * arguments for the Ethernet or serial updater. All paths come from the caller, so these functions
 * read no program state.
 */
#include "core/updater_launch.h"

#include <array>

namespace core {
namespace {

// Indexed by variant, 0 to 8; image_is_folder is true for variants 4, 5, 7 and 8.
constexpr std::array<EthernetUpdater, 9> kEthernetUpdaters = {{
    {"TCP_48111_Update", "sim48111.sim", false},
    {"TCP_48110_Update", "sim48110.sim", false},
    {"TCP_48108_Update", "sim48108.sim", false},
    {"TCP_48109_Update", "sim48109.sim", false},
    {"TCP_48113_Update", "sim48113.sim", true},
    {"TCP_48106_Update", "sim48106.sim", true},
    {"TCP_48114_Update", "sim48114.sim", false},
    {"TCP_48115_Update", "sim48115.sim", true},
    {"TCP_48107_Update", "sim48107.sim", true},
}};

}  // namespace

std::optional<EthernetUpdater> EthernetUpdaterFor(int variant) {
  if (variant < 0 || variant >= static_cast<int>(kEthernetUpdaters.size())) return std::nullopt;
  return kEthernetUpdaters[static_cast<std::size_t>(variant)];
}

std::vector<std::string> OptionWords(const UpdateOptions& options) {
  // Always four words; an unticked box gives "NO" in its place, so the updater can read the words
  // by position.
  return {options.firmware ? "FW" : "NO", options.read_firmware ? "FR" : "NO", options.project ? "PW" : "NO",
          options.read_project ? "PR" : "NO"};
}

UpdateLaunch EthernetUpdateLaunch(const EthernetUpdater& updater, const std::string& address,
                                  const UpdateOptions& options, const std::filesystem::path& app_dir,
                                  const std::filesystem::path& master_dir, const std::filesystem::path& project_dir) {
  // For variant 2 with all boxes ticked: address, "2007", "FW", "FR", "PW", "PR", the firmware
  // path, then <project>/bin/bank.bin.
  UpdateLaunch launch{app_dir / updater.program, {address, "2007"}};
  for (std::string& word : OptionWords(options)) launch.args.push_back(std::move(word));
  launch.args.push_back((master_dir / updater.firmware).string());
  const std::filesystem::path bin = project_dir / "bin";
  launch.args.push_back((updater.image_is_folder ? bin : bin / "bank.bin").string());
  return launch;
}

UpdateLaunch SerialUpdateLaunch(const std::string& port, const UpdateOptions& options,
                                const std::filesystem::path& app_dir, const std::filesystem::path& master_dir,
                                const std::filesystem::path& project_dir) {
  UpdateLaunch launch{app_dir / kSerialUpdaterProgram, {port}};
  for (std::string& word : OptionWords(options)) launch.args.push_back(std::move(word));
  launch.args.push_back((master_dir / kSerialUpdaterFirmware).string());
  // The "/" is appended to the string, so the folder reaches the updater with a trailing
  // separator.
  launch.args.push_back((project_dir / "bin").string() + "/");
  return launch;
}

}  // namespace core
