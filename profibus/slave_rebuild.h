// A saved slave's configured modules, rebuilt from its GSD file: the image
// composer and the slave editor both start from here.
#pragma once

#include <span>

#include "profibus/device.h"
#include "profibus/gsd_model.h"

namespace profibus {

// How the saved parameter bytes of a module of the file replace its defaults.
enum class SavedPrmRule {
  kLeadingBytes,  // image composer: as many saved bytes as were saved
  kExactLength,   // slave editor: only when as many were saved as the module has
};

// Fills gsd.Selected_Modules with the saved modules in slot order. A module of
// the file is a copy of the file's module with the saved reference, with the
// saved parameter entry of the same index; a reference the file does not
// define is dropped. A module entered by hand gets its saved name and
// identifier bytes. Saved lengths are kept inside the record's arrays.
void RebuildSelectedModules(std::span<const TModulo> modules, std::span<const TModulo_Prm_Data> prm, TGSD_File& gsd,
                            SavedPrmRule rule);
// The same from a slave record (Mod_Sel, Prm_Data_Module).
void RebuildSelectedModules(const Device& device, TGSD_File& gsd, SavedPrmRule rule);

}  // namespace profibus
