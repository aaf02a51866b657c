// Start_Program as the update dialogs use it: the process starter with the
// system's error text in an error box when the program cannot start.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace core {

// What an update dialog calls to start its updater; tests put a fake in its place.
using ProgramStarter =
    std::function<void(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter)>;

// Waits for the program as core::StartProgram does, without processing
// window messages; a program that cannot start gives an error box with its
// path and the system's text.
void StartProgramWithErrorBox(QWidget* parent, const std::filesystem::path& NomeSW,
                              const std::vector<std::string>& Parameter, int tipo = 0);

// Runs start with the button disabled: clicks queued while the window did not
// process messages reach the disabled button and start no second updater.
void StartWithButtonLocked(QAbstractButton* button, const ProgramStarter& start, const std::filesystem::path& program,
                           const std::vector<std::string>& args);

}  // namespace core
