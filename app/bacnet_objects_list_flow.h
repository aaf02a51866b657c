// BACnet_Objects_Map of the main window ("BACnet Object Map", variant 7):
// asks for the target with a save dialog in the project folder and writes the
// BACnet objects list there.
#pragma once

class QWidget;

namespace gateway {

void BACnet_Objects_Map(QWidget* parent);

}  // namespace gateway
