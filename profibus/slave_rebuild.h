// A saved slave's configured modules, rebuilt from its GSD file: the image
// composer and the slave editor both start from here.
#pragma once

#include <span>

#include "profibus/device.h"
#include "profibus/gsd_model.h"

namespace profibus {

// Fills gsd.Selected_Modules with the saved modules in slot order. A module of
// the file is a copy of the file's module with the saved reference, with the
// saved parameter entry of the same index, whose bytes replace the defaults
// only when as many were saved as the module has now (a module whose GSD file
// changed keeps the file's defaults, never a telegram that no longer fits); a
// reference the file does not define is dropped. A module entered by hand gets its saved name and
// identifier bytes. Saved lengths are kept inside the record's arrays.
void RebuildSelectedModules(std::span<const TModulo> modules, std::span<const TModulo_Prm_Data> prm, TGSD_File& gsd);
// The same from a slave record (Mod_Sel, Prm_Data_Module).
void RebuildSelectedModules(const Device& device, TGSD_File& gsd);

}  // namespace profibus
