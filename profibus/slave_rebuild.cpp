/*
 * Turns a saved slave's module list back into the GSD model's selection. Hand-entered references
 * become bare modules with their saved name and identifier bytes. Every other module is copied
 * from the file and takes its saved parameter bytes when the lengths still match. The second
 * overload only unpacks a slave record.
 */
#include "profibus/slave_rebuild.h"

#include <algorithm>
#include <cstddef>

#include "platform/bounds.h"

namespace profibus {

using platform::Bounded;

void RebuildSelectedModules(std::span<const TModulo> modules, std::span<const TModulo_Prm_Data> prm, TGSD_File& gsd) {
  // Cleared first, so a repeated call replaces the previous rebuild instead of appending to it.
  gsd.Selected_Modules.clear();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const TModulo& saved = modules[i];
    // A hand-entered module is never looked up in the file.
    if (saved.Riferimanto >= kHandModuleReference) {
      TModule module;
      module.Module_Reference = saved.Riferimanto;
      module.Mod_Name = saved.Desc_Mod;
      const std::size_t length = Bounded(saved.Len_Conf_Mod, kHandConfigBytes);
      module.Config.assign(saved.Data_Conf_Mod.begin(), saved.Data_Conf_Mod.begin() + length);
      gsd.Selected_Modules.push_back(std::move(module));
      continue;
    }
    // Parameter entries pair with modules by slot index i, so a dropped module still uses up its
    // entry.
    std::optional<TModule> module = gsd.Copy_Module(gsd.Get_Index_from_RefNum(saved.Riferimanto));
    if (!module) continue;
    if (i < prm.size()) {
      const TModulo_Prm_Data& bytes = prm[i];
      const std::size_t length = Bounded(bytes.Len_User_Prm_Data, kPrmBytes);
      if (bytes.Len_User_Prm_Data == module->Ext_Module_Prm_Data_Len) std::copy_n(bytes.User_Prm_Data.begin(), length, module->Ext_User_Prm_Data_Modify.begin());
    }
    gsd.Selected_Modules.push_back(std::move(*module));
  }
}

void RebuildSelectedModules(const Device& device, TGSD_File& gsd) {
  RebuildSelectedModules(device.Mod_Sel, device.Prm_Data_Module, gsd);
}

}  // namespace profibus
