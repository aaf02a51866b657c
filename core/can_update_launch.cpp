/*
 * Builds the CAN updater's program path and argument list in a fixed order: the port, then the
 * rate index as decimal text, then the option words, then the MASTER firmware file, then the
 * project's bin folder.
 */
#include "core/can_update_launch.h"

namespace core {

UpdateLaunch CanUpdateLaunch(const std::string& port, int rate_index, const UpdateOptions& options,
                             const std::filesystem::path& app_dir, const std::filesystem::path& master_dir,
                             const std::filesystem::path& project_dir) {
  UpdateLaunch launch{app_dir / kCanUpdaterProgram, {port, std::to_string(rate_index)}};
  for (std::string& word : OptionWords(options)) launch.args.push_back(std::move(word));
  launch.args.push_back((master_dir / kCanUpdaterFirmware).string());
  // The "/" is added to the text, not as a path part, so a project at /p gives "/p/bin/".
  launch.args.push_back((project_dir / "bin").string() + "/");
  return launch;
}

}  // namespace core
