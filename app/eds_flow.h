// Crea_EDS of the main window: asks for the target with a save dialog in the
// project folder and writes the EDS file there. No control starts it.
#pragma once

class QWidget;

namespace gateway {

void Crea_EDS(QWidget* parent);

}  // namespace gateway
