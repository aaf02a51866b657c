// Must not compile against can_updater_core.
#include <QtCore/QString>

#include "can_updater/usb_can.h"

QString Probe() { return QString::number(can_updater::kBlockTries); }
