// The same probe without Qt: must compile.
#include <string>

#include "core/language.h"

std::string Probe() { return core::LangText(0); }
