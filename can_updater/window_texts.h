// The updater window's fixed English texts and colours: the status labels of
// the automatic panel, the manual buttons' results and messages, the CAN rate
// lists.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace can_updater {

struct Rgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kBlue{0, 0, 255};

// One text of the INIT, FIRMWARE or PROJECT label with its colour.
struct AutoLabel {
  std::string_view text;
  Rgb colour;
  friend bool operator==(const AutoLabel&, const AutoLabel&) = default;
};

inline constexpr AutoLabel kWaiting{"Waiting...", kBlack};
inline constexpr AutoLabel kLabelOk{"OK", kLime};
inline constexpr AutoLabel kDeviceNotFound{"Device Not Found", kRed};
inline constexpr AutoLabel kProtectionLabel{"PROTECTION", kRed};
inline constexpr AutoLabel kNotUsed{"Not Used", kGrey};
inline constexpr AutoLabel kWriteInProgress{"Write in Progress...", kGreen};
inline constexpr AutoLabel kReadInProgress{"Read in Progress...", kBlue};
inline constexpr AutoLabel kLabelError{"Error", kRed};
inline constexpr AutoLabel kErrorAfterRead{"Error After Read", kRed};
inline constexpr AutoLabel kFirmwareNotFound{"File Firmware not found", kRed};
inline constexpr AutoLabel kProjectNotFound{"File Project not found", kRed};

inline constexpr std::string_view kWindowCaption = "KS48102 CAN Update";
inline constexpr std::string_view kVersionText = "Ver. 1.001";

// LStatusCOMPort
inline constexpr std::string_view kStatusDisconnected = "Disconnect";
inline constexpr std::string_view kStatusConnected = "COM Port Connected";
inline constexpr std::string_view kStatusError = "Error!!";
// Label7
inline constexpr std::string_view kSearching = "Searching...";
inline constexpr std::string_view kSearchNotFound = "Error! Device Not Found";
inline constexpr std::string_view kSearchFoundPrefix = "Device Found (@ ";
// Label8
inline constexpr std::string_view kProtectionCaption = "Protection";
// Label9
inline constexpr std::string_view kReadingProject = "Reading project...";
inline constexpr std::string_view kReadProjectError = "Error on Read Project data";
inline constexpr std::string_view kProjectErrorPrefix = "Project error - ";
inline constexpr std::string_view kProjectReadOk = "Project readed correctly";
inline constexpr std::string_view kBadCan0Rate = "Error Baud CAN 0 ";
inline constexpr std::string_view kBadCan1Rate = "Error Baud CAN 1 ";
// Label11
inline constexpr std::string_view kWriteFirmwareError = "Error in Write Firmware";
inline constexpr std::string_view kWritingFirmware = "Write Firmware";
inline constexpr std::string_view kReadFirmwareError = "Error in Read Firmware";
inline constexpr std::string_view kReadingFirmware = "Read Firmware";
inline constexpr std::string_view kUpdateDone = "Update Done";
inline constexpr std::string_view kErrorAfterReadManual = "Error after read";

// Message boxes of the manual buttons.
inline constexpr std::string_view kNotConnected = "Error! Connect ComPort and Search the device before";
inline constexpr std::string_view kProtectionNotCorrect = "Error! Protection isn't correct";
// Manual writes that did not reach the device say so.
inline constexpr std::string_view kNotANumber = "Error! Not a valid number: ";
inline constexpr std::string_view kWriteProjectFailed = "Error! The project parameters were not written";
inline constexpr std::string_view kWriteProtectionFailed = "Error! The protection word was not written";
inline constexpr std::string_view kConfirmFirmware = "Do you really want to update the firmware?";

// CB_CAN_Search: the CAN rate index is the item index.
inline constexpr std::array<std::string_view, 12> kCanSearchItems = {
    "Search Baudrate", "5000", "10000", "20000", "50000", "62500",
    "100000", "125000", "250000", "500000", "800000", "1000000"};
// CB_BR_C0 and CB_BR_C1: the 11 rates; item i is rate index i + 1.
inline constexpr int kProjectRateDefaultItem = 7;  // "250000"

// The found text of a rate index; empty outside 1..11.
std::string STR_Baudrate(int index);

}  // namespace can_updater
