// The communication dialog's check at OK (Controllo_Dati): the values of the
// variant in a fixed order; the first that fails decides.
#pragma once

#include <optional>
#include <string>

#include "gateway/pargen_file.h"

namespace gateway {

// For a failure worded by a fixed text instead of a language text.
inline constexpr int kNoLangText = -1;

struct PargenCheckFailure {
  int text_index;     // language text shown first, or kNoLangText
  std::string extra;  // appended as is

  // What the error box shows.
  std::string Message() const;
  bool operator==(const PargenCheckFailure&) const = default;
};

// Variant 9's own checks of its MS/TP boxes.
inline constexpr const char* kMstpMacText = "Error!! BACnet MAC Address must be between 0 and 127";
inline constexpr const char* kMstpMaxMasterText = "Error!! BACnet Max Master must be between 1 and 127";
inline constexpr const char* kMstpMaxInfoFramesText = "Error!! BACnet Max Info Frames must be between 1 and 255";

// Every box is read as a decimal integer (no hexadecimal form); a text that
// is not one counts as -1, and fails every range that excludes it.
std::optional<PargenCheckFailure> Controllo_Dati(const PargenForm& form, int variant);

}  // namespace gateway
