// The outside updater programs of the Ethernet products and of the serial
// product: which program and firmware each variant uses, and their arguments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct EthernetUpdater {
  std::string_view program;   // beside the configurator
  std::string_view firmware;  // in the MASTER folder
  bool image_is_folder;       // the "bin" folder, else its "bank.bin"
};

// Variants 0 to 8; none for 9 (no updater named for its product) or 10 (CAN).
std::optional<EthernetUpdater> EthernetUpdaterFor(int variant);

inline constexpr const char* kNoUpdaterText = "No updater is defined for this product.";

inline constexpr std::string_view kSerialUpdaterProgram = "Ser_48108_Update";
inline constexpr std::string_view kSerialUpdaterFirmware = "sim48108.sim";

// The four option boxes of an update dialog.
struct UpdateOptions {
  bool firmware = true;
  bool read_firmware = true;
  bool project = true;
  bool read_project = true;
};

// "FW" or "NO", "FR" or "NO", "PW" or "NO", "PR" or "NO".
std::vector<std::string> OptionWords(const UpdateOptions& options);

struct UpdateLaunch {
  std::filesystem::path program;
  std::vector<std::string> args;  // one element each, as the updater receives them
};

// address, "2007", the four words, the firmware file, then "bank.bin" or the
// "bin" folder (no trailing separator).
UpdateLaunch EthernetUpdateLaunch(const EthernetUpdater& updater, const std::string& address,
                                  const UpdateOptions& options, const std::filesystem::path& app_dir,
                                  const std::filesystem::path& master_dir, const std::filesystem::path& project_dir);

// port, the four words, the firmware file, the "bin" folder ending in "/".
UpdateLaunch SerialUpdateLaunch(const std::string& port, const UpdateOptions& options,
                                const std::filesystem::path& app_dir, const std::filesystem::path& master_dir,
                                const std::filesystem::path& project_dir);

}  // namespace core
