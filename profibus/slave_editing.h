// The slave editor's rules over its description object: loading the slave's
// GSD file, restoring a saved slave, the limits of an insert, the OK checks,
// the variant's layout of the address and time-out rows, and the texts of the
// description facts and module lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profibus/gsd_model.h"

namespace profibus {

// One message box of the slave editor: a language text, or a fixed English
// text where no language text exists.
struct SlaveMessage {
  enum class Kind { kError, kWarning };
  Kind kind = Kind::kError;
  int text_index = 0;  // 0: text holds the message
  std::string text;

  std::string Text() const;
  bool operator==(const SlaveMessage&) const = default;
};

// A fresh description of the slave from its file. A file that is missing or
// that the parser refuses gives the message to show; gsd is then empty.
std::optional<std::string> LoadSlaveGsd(const std::filesystem::path& file, TGSD_File& gsd);

// The saved modules of a slave (one parameter entry per module, by saved
// index), then its saved device-level edited bytes (at most 245).
void Aggiorna_Moduli_Selected(std::span<const TModulo> List_Mod_Sel,
                              std::span<const TModulo_Prm_Data> Lista_Prm_Data_Mod,
                              std::span<const uint8_t> Array_Prm_Data_Modify, TGSD_File& gsd);

// The hand-typed user-parameter state into gsd, its count held to 0..237.
void TakeHandTypedPrm(bool use, int32_t length, const PrmBytes& data, TGSD_File& gsd);

// The first failing check of inserting candidate: texts 327 to 330 in that
// order, then the slave's 244 configuration bytes and its 7 + 237 parameter
// telegram bytes.
std::optional<SlaveMessage> CheckInsert(const TGSD_File& gsd, const TModule& candidate);

// Removes every configured module, then configures the file's modules in
// order within the limits; the boxes to show, in order.
std::vector<SlaveMessage> InsertAll(TGSD_File& gsd);

// What the OK of the slave editor reads.
struct SlaveOkForm {
  std::string E_ID;
  std::string E_ID_Modbus;
  std::string E_TO_Modbus;
  bool modbus_id_shown = false;
  bool CB_En_Modbus_TO = false;
  bool CB_SendBroadcast = false;
};

struct SlaveOkOutcome {
  std::vector<SlaveMessage> boxes;  // shown in order
  bool accepted = false;
};

// The PROFIBUS address text is 0..126.
bool Controlla_ID(const std::string& text);

// The checks of OK in order; a warning that there is no module lets the
// checks go on.
SlaveOkOutcome CheckSlaveOk(const SlaveOkForm& form, const TGSD_File& gsd);

// The variant's Modbus address and time-out row.
struct SlaveVariantLayout {
  bool modbus_id_shown;   // Label56 and E_ID_Modbus
  bool broadcast_shown;   // CB_SendBroadcast and CB_Read_Mod_Conf
  bool timeout_shown;     // CB_En_Modbus_TO, E_TO_Modbus and Label54
  int timeout_text;       // caption of CB_En_Modbus_TO
  int timeout_width;      // of CB_En_Modbus_TO
  int timeout_edit_left;  // of E_TO_Modbus
  int timeout_unit_left;  // of Label54
};
SlaveVariantLayout SlaveLayoutFor(int variant);

// "0x00, 0x0A"
std::string HexByteList(std::span<const uint8_t> bytes);
// Two upper-case hexadecimal digits.
std::string HexByte(uint8_t byte);
// "Yes(2)" or "No".
std::string ModulePrmText(const TModule& module);
// Every configured module's parameter bytes in slot order, after text 217.
std::string PrmDataText(const TGSD_File& gsd);
// A module's parameter bytes as far as the array holds them.
std::span<const uint8_t> ModulePrmBytes(const TModule& module);

}  // namespace profibus
