// How the update dialogs start their updaters: through the main window's
// Start_Program, with the button locked while it waits.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace core {

// What an update dialog calls to start its updater; tests put a fake in its place.
using ProgramStarter =
    std::function<void(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter)>;

// The update dialogs' starter: the main window's Start_Program, the program
// shown normally.
void StartThroughMainWindow(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter);

// Runs start with the button disabled: clicks queued while the window did not
// process messages reach the disabled button and start no second updater.
void StartWithButtonLocked(QAbstractButton* button, const ProgramStarter& start, const std::filesystem::path& program,
                           const std::vector<std::string>& args);

}  // namespace core
