// The lines the updater sends to the USB-to-CAN adapter, and the byte order
// of frame data on the serial link in both directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial_port.h"

namespace can_updater {

inline constexpr uint32_t kSerialBaud = 3000000;
inline constexpr uint32_t kSlowSerialBaud = 19200;  // CAN rate index 1 and 2
inline constexpr uint32_t kDefaultCanRate = 250000;  // index 0 and any index outside 1..11
inline constexpr uint32_t kBootCanRate = 1000000;

struct CanRate {
  int index;
  uint32_t bits_per_second;
};
inline constexpr std::array<CanRate, 11> kCanRates = {{
    {1, 5000}, {2, 10000}, {3, 20000}, {4, 50000}, {5, 62500}, {6, 100000},
    {7, 125000}, {8, 250000}, {9, 500000}, {10, 800000}, {11, 1000000},
}};

std::optional<uint32_t> CanRateOfIndex(int index);  // nullopt outside 1..11
uint32_t SerialBaudOfIndex(int index);

inline constexpr std::size_t kLineBufferSize = 601;
inline constexpr std::size_t kFrameLineSize = 40;

inline constexpr std::string_view kDisableBinMode = "DISABLE BIN MODE";
inline constexpr std::string_view kDisableInfoMessage = "DISABLE INFO MESSAGE";
inline constexpr std::string_view kEnableCanRxTx = "ENABLE CAN RXTX";

std::string BaudrateLine(uint32_t bits_per_second);  // "BAUDRATE_CAN=" + 8 hex digits
std::string Mappa29Line();
std::string Mappa11Line();

using FrameData = std::array<uint8_t, 8>;

// Pair i of the 16 data digits carries frame byte kWireOrder[i].
inline constexpr std::array<int, 8> kWireOrder = {3, 2, 1, 0, 7, 6, 5, 4};

// "SEND_PACKET=" + identifier + data + "08" + CR LF.
std::array<char, kFrameLineSize> FrameLine(uint32_t id, const FrameData& data);

// 16 hex digits in wire order back to the frame bytes; false on a digit that
// is not hexadecimal or fewer than 16 characters.
bool DecodeFrameDigits(std::string_view digits, FrameData& data);

// Copies the line into the 601-byte line buffer, adds CR LF, purges output
// then input (unread input is lost) and writes the buffer in one call.
void SendCommandLine(platform::ISerialPort& port, std::string_view line);

// The 40-byte transmit line in one write; no purges of its own.
void SendFrame(platform::ISerialPort& port, uint32_t id, const FrameData& data);

}  // namespace can_updater
