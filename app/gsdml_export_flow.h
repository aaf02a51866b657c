// The "PROFINET XML" step: reads the slaves, asks the file name with the
// name dialog and the folder with a save dialog, writes the GSDML file and
// tells the user. Every failure is shown in an error box; nothing is written
// then.
#pragma once

#include "export/gsdml_export.h"

class QWidget;
class TFProfinetFileName;

namespace gateway {

// The first form takes today's local date.
void ExportGsdml(QWidget* parent, TFProfinetFileName* name_dialog);
void ExportGsdml(QWidget* parent, TFProfinetFileName* name_dialog, const GsdmlDate& today);

}  // namespace gateway
