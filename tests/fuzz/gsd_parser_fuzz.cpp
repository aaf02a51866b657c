// The GSD parser takes any bytes: its own refusal (GsdError) is an answer, an
// other exception or a sanitizer report is a finding. The model operations
// run over what was decoded, so odd offsets and bit numbers reach them too.
#include <cstdint>
#include <string_view>

#include "platform/text_codec.h"
#include "profibus/gsd_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  profibus::TGSD_File gsd;
  try {
    gsd.DecodeLines(platform::DecodeTextLines(bytes));
  } catch (const profibus::GsdError&) {
    return 0;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(gsd.Modules_List.size()); ++i) {
    std::optional<profibus::TModule> module = gsd.Copy_Module(i);
    if (!module) __builtin_trap();
    for (const profibus::TExt_User_Prm_Data_Ref& ref : module->List_TExt_User_Prm_Data_Ref) {
      const profibus::TExtUserPrmData* def = gsd.Get_ExtUserPrmData(ref.Ref_Prm_Data);
      if (def == nullptr) continue;
      const int64_t value = gsd.Get_Value_Prm_Modify(*module, ref, *def);
      gsd.Set_Value_Prm_Modify(profibus::SignedPrmValue(def->Data_Type_Value, value) + 1, *module, ref, *def);
      (void)gsd.Get_PrmText(def->Prm_Text_Ref, value);
    }
    gsd.Selected_Modules.push_back(std::move(*module));
  }
  for (const profibus::TExt_User_Prm_Data_Ref& ref : gsd.List_TExt_User_Prm_Data_Ref) {
    if (const profibus::TExtUserPrmData* def = gsd.Get_ExtUserPrmData(ref.Ref_Prm_Data)) {
      gsd.Set_Value_User_Prm_Modify(def->Default_Value, ref, *def);
      (void)gsd.Get_Value_User_Prm_Modify(ref, *def);
    }
  }
  (void)gsd.Byte_In_Used();
  (void)gsd.Byte_Out_Used();
  if (!gsd.Selected_Modules.empty()) gsd.Move_Module(0, static_cast<int32_t>(gsd.Selected_Modules.size()) - 1);
  return 0;
}
