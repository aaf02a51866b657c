/*
 * Asks for a GSD target and writes the gateway's GSD file at the chosen path; a cancelled dialog
 * writes nothing.
 */
#include "app/gateway_gsd_flow.h"

#include "core/program_state.h"
#include "export/gateway_gsd_writer.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace gateway {

void Crea_Gds(QWidget* parent) {
  // SaveGDS: the chosen path as it stands, no extension added.
  const auto chosen =
      platform::ui::GetSaveFileName(parent, {"", core::g_project_dir, "Generic Station Description (*.gsd)", ""});
  if (!chosen) return;
  try {
    // Nothing to write is not an error: it gets an information box, while either kind of exception
    // gets an error box.
    if (WriteGatewayGsd(*chosen) == GsdWriteResult::kNothingToWrite) {
      platform::ui::InfoBox(parent, NothingToWriteMessage());
    }
  } catch (const GatewayGsdError& error) {
    platform::ui::ErrorBox(parent, error.what());
  } catch (const platform::FileError& error) {
    platform::ui::ErrorBox(parent, error.what());
  }
}

}  // namespace gateway
