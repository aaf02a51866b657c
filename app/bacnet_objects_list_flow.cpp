/*
 * Asks for a CSV target in the project folder and forces the .csv extension. It asks before
 * overwriting an existing file, then writes the BACnet objects map there and shows either kind of
 * write error in a box.
 */
#include "app/bacnet_objects_list_flow.h"

#include <filesystem>
#include <system_error>

#include "core/language.h"
#include "core/program_state.h"
#include "core/web_links.h"
#include "export/bacnet_objects_list.h"
#include "platform/files.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace gateway {

void BACnet_Objects_Map(QWidget* parent) {
  // No default suffix: ".csv" is appended below, also after another extension.
  const auto chosen = platform::ui::GetSaveFileName(parent, {"", core::g_project_dir, "CSV (MS-DOS) (*.csv)", ""});
  if (!chosen) return;
  const std::filesystem::path target = core::EnsureCsvExtension(chosen->string());
  std::error_code ec;
  // Only Yes goes on; No and Cancel leave the file alone. The error_code form keeps a failed check
  // from throwing.
  if (std::filesystem::exists(target, ec) &&
      platform::ui::ConfirmYesNoCancel(parent, core::LangText(940)) != platform::ui::Answer::kYes) {
    return;
  }
  try {
    ExportBacnetObjectsMap(target);
  } catch (const BacnetObjectsListError& error) {
    platform::ui::ErrorBox(parent, error.what());
  } catch (const platform::FileError& error) {
    platform::ui::ErrorBox(parent, error.what());
  }
}

}  // namespace gateway
