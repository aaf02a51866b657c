// Crea_Gds of the main window: asks for the target with a save dialog and
// writes the gateway's GSD file there. No control starts it.
#pragma once

class QWidget;

namespace gateway {

void Crea_Gds(QWidget* parent);

}  // namespace gateway
