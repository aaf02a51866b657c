/*
 * Runs an updater through a starter. StartThroughMainWindow forwards to the main window's
 * Start_Program, and only when that window exists. StartWithButtonLocked wraps any starter with
 * its button disabled.
 */
#include "app/program_starter.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "app/forms.h"
#include "app/main_window.h"

namespace core {

void StartThroughMainWindow(const std::filesystem::path& NomeSW, const std::vector<std::string>& Parameter) {
  if (FTesslareFirmWare != nullptr) FTesslareFirmWare->Start_Program(NomeSW, Parameter, 0);
}

void StartWithButtonLocked(QAbstractButton* button, const ProgramStarter& start, const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  // Re-enabling in a destructor brings the button back even when start throws.
  struct Unlock {
    QAbstractButton* button;
    ~Unlock() { button->setEnabled(true); }
  } unlock{button};
  button->setEnabled(false);
  start(program, args);
  QCoreApplication::processEvents();
}

}  // namespace core
