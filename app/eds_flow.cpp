/*
 * Asks for an EDS target in the project folder and writes the file at the chosen path as it
 * stands. A cancelled dialog writes nothing, and either kind of write error is shown in a box.
 */
#include "app/eds_flow.h"

#include "core/program_state.h"
#include "export/eds_writer.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace gateway {

void Crea_EDS(QWidget* parent) {
  // SaveEDS: one filter, no default extension.
  const auto chosen =
      platform::ui::GetSaveFileName(parent, {"", core::g_project_dir, "Electronic Data Sheet (*.eds)", ""});
  if (!chosen) return;
  try {
    WriteEdsFile(*chosen);
  } catch (const EdsError& error) {
    platform::ui::ErrorBox(parent, error.what());
  } catch (const platform::FileError& error) {
    platform::ui::ErrorBox(parent, error.what());
  }
}

}  // namespace gateway
