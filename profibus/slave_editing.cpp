/*
 * Applies the slave editor's rules to a TGSD_File: loading it, restoring saved modules and bytes,
 * checking each module insert against the device's limits and telegram sizes, checking the OK
 * form, and building the variant layout and display texts. CheckInsert is the single gate for
 * adding a module, and InsertAll calls it for each of the file's modules, so both paths keep the
 * same limits. Messages are returned as SlaveMessage values rather than shown, which leaves the
 * display to the caller.
 */
#include "profibus/slave_editing.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/language.h"
#include "platform/bounds.h"
#include "platform/int_text.h"
#include "profibus/device.h"
#include "profibus/slave_rebuild.h"

namespace profibus {
namespace {

using platform::Bounded;

// A parameter telegram: 7 bytes of its own, then at most this many user bytes.
constexpr int64_t kMaxUserPrmBytes = kMaxManualPrmBytes;

// Language messages carry an index and an empty text, while fixed messages carry index 0 and their
// text; Text() picks its source by that index.
SlaveMessage Error(int text_index) { return {SlaveMessage::Kind::kError, text_index, {}}; }
SlaveMessage Warning(int text_index) { return {SlaveMessage::Kind::kWarning, text_index, {}}; }
SlaveMessage FixedError(std::string text) { return {SlaveMessage::Kind::kError, 0, std::move(text)}; }

// The module's share of the parameter telegram: modules entered by hand send none.
int64_t TelegramPrmBytes(const TModule& module) {
  // Modules with a reference at or above kHandModuleReference add no bytes to the telegram.
  if (module.Module_Reference >= kHandModuleReference) return 0;
  return static_cast<int64_t>(ModulePrmBytes(module).size());
}

}  // namespace

std::string SlaveMessage::Text() const { return text_index != 0 ? core::LangText(text_index) : text; }

std::optional<std::string> LoadSlaveGsd(const std::filesystem::path& file, TGSD_File& gsd) {
  // gsd is reset before any check, so after either error it is empty rather than still holding the
  // previous slave.
  gsd = TGSD_File();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return "Error!! The GSD file \"" + file.string() + "\" of the slave does not exist";
  }
  // Decoding into a separate object and moving it in only on success keeps a partly decoded
  // description out of gsd.
  TGSD_File loaded;
  loaded.NameFile_GSD = file;
  try {
    loaded.Decode_File();
  } catch (const GsdError& error) {
    return "Error!! The GSD file of the slave cannot be used: " + std::string(error.what());
  }
  gsd = std::move(loaded);
  return std::nullopt;
}

void Aggiorna_Moduli_Selected(std::span<const TModulo> List_Mod_Sel,
                              std::span<const TModulo_Prm_Data> Lista_Prm_Data_Mod,
                              std::span<const uint8_t> Array_Prm_Data_Modify, TGSD_File& gsd) {
  RebuildSelectedModules(List_Mod_Sel, Lista_Prm_Data_Mod, gsd);
  // At most kPrmBytes are copied; when the input is shorter, the rest of the array is not written
  // here.
  const std::size_t count = std::min(Array_Prm_Data_Modify.size(), kPrmBytes);
  std::copy_n(Array_Prm_Data_Modify.begin(), count, gsd.Arr_Ext_Prm_Data_Modify.begin());
}

void TakeHandTypedPrm(bool use, int32_t length, const PrmBytes& data, TGSD_File& gsd) {
  gsd.Use_Usr_PRM_Manually = use;
  // A negative length becomes 0 and a longer one becomes kMaxManualPrmBytes, while the data array
  // is stored whole.
  gsd.Len_Usr_PRM_Manually = std::clamp<int32_t>(length, 0, kMaxManualPrmBytes);
  gsd.Data_Usr_PRM_Manually = data;
}

std::optional<SlaveMessage> CheckInsert(const TGSD_File& gsd, const TModule& candidate) {
  // The module count is checked first, then input, output and total data, and a negative limit
  // from the file turns that check off. For example, with Max_Input_Len 32 and 30 input bytes
  // used, a module with 4 input bytes is refused.
  if (gsd.Selected_Modules.size() >= gsd.Max_Module) return Error(327);
  const int64_t in = candidate.Byte_In();
  const int64_t out = candidate.Byte_Out();
  const int64_t in_used = gsd.Byte_In_Used();
  const int64_t out_used = gsd.Byte_Out_Used();
  if (gsd.Max_Input_Len >= 0 && in + in_used > gsd.Max_Input_Len) return Error(328);
  if (gsd.Max_Output_Len >= 0 && out + out_used > gsd.Max_Output_Len) return Error(329);
  if (gsd.Max_Data_Len >= 0 && in + out + in_used + out_used > gsd.Max_Data_Len) return Error(330);

  // What the slave's telegrams can carry.
  int64_t config = candidate.Len_Config();
  // Parameter bytes start from the device's own constant bytes, bounded to the array, and then add
  // the candidate's share and each configured module's share.
  int64_t prm = static_cast<int64_t>(Bounded(gsd.Len_Ext_Prm_Data_Const, kPrmBytes)) + TelegramPrmBytes(candidate);
  for (const TModule& module : gsd.Selected_Modules) {
    config += module.Len_Config();
    prm += TelegramPrmBytes(module);
  }
  // Each telegram limit applies only when the candidate adds to it, so a module with no
  // configuration or parameter bytes is never refused by that limit.
  if (candidate.Len_Config() > 0 && config > static_cast<int64_t>(kMaxConfigBytes)) {
    return FixedError("Error!! The configuration data of the slave cannot be longer than " +
                      std::to_string(kMaxConfigBytes) + " bytes");
  }
  if (TelegramPrmBytes(candidate) > 0 && prm > kMaxUserPrmBytes) {
    return FixedError("Error!! The parameter data of the slave cannot be longer than " +
                      std::to_string(kMaxUserPrmBytes) + " bytes");
  }
  return std::nullopt;
}

std::vector<SlaveMessage> InsertAll(TGSD_File& gsd) {
  std::vector<SlaveMessage> boxes;
  gsd.Selected_Modules.clear();
  for (const TModule& module : gsd.Modules_List) {
    // Once the count is full, each remaining module gets its own box and none of them is added.
    if (gsd.Selected_Modules.size() >= gsd.Max_Module) {
      boxes.push_back(Error(327));  // one for each module left over
      continue;
    }
    if (auto failure = CheckInsert(gsd, module)) {
      boxes.push_back(std::move(*failure));
      // Any other failure ends the run after one box, and the modules added so far stay
      // configured.
      break;
    }
    gsd.Selected_Modules.push_back(module);
  }
  return boxes;
}

bool Controlla_ID(const std::string& text) {
  // Text that is not a number becomes 1000, which is out of range, so it fails like any address
  // above 126.
  const int32_t id = platform::ParseIntText(text).value_or(1000);
  return id >= 0 && id <= 126;
}

SlaveOkOutcome CheckSlaveOk(const SlaveOkForm& form, const TGSD_File& gsd) {
  SlaveOkOutcome outcome;
  if (!Controlla_ID(form.E_ID)) {
    outcome.boxes.push_back(Error(333));
    return outcome;
  }
  // The network editor takes it as an integer once the dialog has closed.
  if (form.modbus_id_shown && !platform::ParseIntText(form.E_ID_Modbus)) {
    outcome.boxes.push_back(FixedError("Error!! The Modbus ID of the slave must be an integer number"));
    return outcome;
  }
  // This warning does not end the checks, so another box or an acceptance can follow it.
  if (gsd.Modules_List.empty()) outcome.boxes.push_back(Warning(331));
  if (form.CB_En_Modbus_TO) {
    // Text that does not parse becomes 9000000, which is above the 8000000 maximum, so it fails
    // the range check.
    const int32_t timeout = platform::ParseIntText(form.E_TO_Modbus).value_or(9000000);
    if (timeout < 100 || timeout > 8000000) {
      outcome.boxes.push_back(Warning(332));
      return outcome;
    }
  }
  // Broadcast is refused while any input byte is configured.
  if (form.CB_SendBroadcast && gsd.Byte_In_Used() != 0) {
    outcome.boxes.push_back(Warning(876));
    return outcome;
  }
  outcome.accepted = true;
  return outcome;
}

SlaveVariantLayout SlaveLayoutFor(int variant) {
  // The defaults hide the Modbus address, hide the broadcast row only in variant 7 and hide the
  // time-out row only in variant 8; the cases below change the caption and, for some variants, the
  // geometry.
  SlaveVariantLayout layout{false, variant != 7, variant != 8, 325, 368, 385, 473};
  switch (variant) {
    case 0:
    case 1:
    case 9:
    case 10:
      layout.modbus_id_shown = true;
      layout.timeout_text = 320;
      layout.timeout_width = 329;
      layout.timeout_edit_left = 344;
      layout.timeout_unit_left = 432;
      break;
    case 2:
      layout.timeout_text = 321;
      break;
    case 3:
      layout.timeout_text = 322;
      break;
    case 4:
    case 5:
      layout.timeout_text = variant == 4 ? 323 : 324;
      layout.timeout_width = 388;
      layout.timeout_edit_left = 405;
      layout.timeout_unit_left = 493;
      break;
    case 7:
      layout.timeout_text = 943;
      break;
    // Variants 6 and 8, and any variant number not listed, keep the defaults.
    default:  // 6 and 8
      break;
  }
  return layout;
}

std::string HexByte(uint8_t byte) {
  char text[4];
  // Four bytes hold the two digits and the terminator.
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string HexByteList(std::span<const uint8_t> bytes) {
  std::string text;
  for (const uint8_t byte : bytes) {
    if (!text.empty()) text += ", ";
    text += "0x" + HexByte(byte);
  }
  return text;
}

std::string ModulePrmText(const TModule& module) {
  // A module without parameter bytes shows one text; otherwise a second text follows, with the
  // byte count in brackets.
  if (module.Ext_Module_Prm_Data_Len == 0) return core::LangText(334);
  return core::LangText(335) + "(" + std::to_string(module.Ext_Module_Prm_Data_Len) + ")";
}

std::span<const uint8_t> ModulePrmBytes(const TModule& module) {
  return std::span<const uint8_t>(module.Ext_User_Prm_Data_Modify)
      .first(Bounded(module.Ext_Module_Prm_Data_Len, kPrmBytes));
}

std::string PrmDataText(const TGSD_File& gsd) {
  std::vector<uint8_t> bytes;
  // The modules' bytes are joined in slot order with no mark between modules, so the text does not
  // show where one module ends.
  for (const TModule& module : gsd.Selected_Modules) {
    const auto prm = ModulePrmBytes(module);
    bytes.insert(bytes.end(), prm.begin(), prm.end());
  }
  return core::LangText(217) + HexByteList(bytes);
}

}  // namespace profibus
