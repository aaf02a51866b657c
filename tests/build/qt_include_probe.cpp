// Must not compile in a Qt-free layer.
#include <QtCore/QString>

#include "core/language.h"

QString Probe() { return QString::fromStdString(core::LangText(0)); }
