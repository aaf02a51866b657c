// The CAN-bus updater's start: its program beside the configurator and its
// eight arguments.
#pragma once

#include <filesystem>
#include <string>

#include "core/updater_launch.h"

namespace core {

inline constexpr const char* kCanUpdaterProgram = "CAN_48102_Update";
inline constexpr const char* kCanUpdaterFirmware = "Sim48102.sim";

// port, the CAN rate index, the four words, the firmware file in the MASTER
// folder, the project's "bin" folder ending in "/".
UpdateLaunch CanUpdateLaunch(const std::string& port, int rate_index, const UpdateOptions& options,
                             const std::filesystem::path& app_dir, const std::filesystem::path& master_dir,
                             const std::filesystem::path& project_dir);

}  // namespace core
