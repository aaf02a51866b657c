/*
 * Starts outside programs for the update dialogs, turns a failed start into an error box, and
 * guards the launching button against repeated clicks.
 */
#include "core/update/program_starter.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include "core/update/start_program.h"
#include "platform/ui/message_box.h"

namespace core {

void StartProgramWithErrorBox(QWidget* parent, const std::filesystem::path& NomeSW,
                              const std::vector<std::string>& Parameter, int tipo) {
  const StartResult result = StartProgram(NomeSW, Parameter, tipo);
  if (!result.started) platform::ui::ErrorBox(parent, NomeSW.string() + ": " + result.error_text);
}

void StartWithButtonLocked(QAbstractButton* button, const ProgramStarter& start, const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  // The destructor re-enables the button even when start throws, and only after processEvents has
  // drained the clicks queued during the wait.
  struct Unlock {
    QAbstractButton* button;
    ~Unlock() { button->setEnabled(true); }
  } unlock{button};
  button->setEnabled(false);
  start(program, args);
  QCoreApplication::processEvents();
}

}  // namespace core
