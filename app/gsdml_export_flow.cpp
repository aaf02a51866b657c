/*
 * Builds the GSDML text from the sorted slaves of the network file before asking for any name, so
 * a load failure shows its error without a dialog. The date goes into the fixed parts of the file
 * name, which the name dialog shows around the user's part.
 */
#include "app/gsdml_export_flow.h"

#include <QDate>
#include <QDialog>

#include "app/profinet_file_name_dialog.h"
#include "core/program_state.h"
#include "core/variants.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

namespace gateway {

void ExportGsdml(QWidget* parent, TFProfinetFileName* name_dialog) {
  const QDate today = QDate::currentDate();
  // Today's date is taken from QDate as year, month and day.
  ExportGsdml(parent, name_dialog, {today.year(), today.month(), today.day()});
}

void ExportGsdml(QWidget* parent, TFProfinetFileName* name_dialog, const GsdmlDate& today) {
  const GsdmlTexts texts = InitGsdmlTexts(core::g_product_variant);
  std::vector<GsdmlSlave> slaves;
  try {
    slaves = LoadGsdmlSlaves(core::g_net_profi_file, core::g_product_variant);
  } catch (const GsdmlError& error) {
    platform::ui::ErrorBox(parent, error.what());
    return;
  }
  SortGsdmlSlaves(slaves);
  const std::string text = platform::JoinCrLf(GsdmlLines(slaves, texts, BuildGsdmlIds()));

  const GsdmlFixedParts parts = GsdmlNameParts(texts.device_code, today);
  name_dialog->Prepare(parts.fix1, parts.fix2);
  // Cancelling the name dialog ends the export with nothing written.
  if (name_dialog->exec() != QDialog::Accepted) return;
  const std::string name = BuildGsdmlFileName(parts, name_dialog->UserPart());

  // The dialog proposes the built name and lists only files of that name.
  const auto chosen = platform::ui::GetSaveFileName(
      parent, {"", core::g_project_dir / name, "PROFINET XML (" + name + ")", ""});
  if (!chosen) return;
  // Only the folder is taken from the choice: the file keeps the built name.
  const std::filesystem::path folder = chosen->parent_path();
  try {
    platform::WriteFileAtomic(folder / name, text);
  } catch (const platform::FileError& error) {
    platform::ui::ErrorBox(parent, error.what());
    return;
  }
  // The user is told the name and folder only after a successful write.
  platform::ui::InfoBox(parent, GsdmlCreatedMessage(name, folder));
}

}  // namespace gateway
