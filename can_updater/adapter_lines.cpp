/*
 * Builds the ASCII lines for the adapter at fixed offsets and sends them. Rate and map lines go
 * through SendCommandLine, which adds CR LF and purges the port first. Frame lines are fixed
 * 40-byte arrays written as they are. kWireOrder maps frame bytes to digit pairs when encoding and
 * when decoding.
 */
#include "can_updater/adapter_lines.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"

namespace can_updater {
namespace {

std::string RepeatPair(std::string_view head, std::string_view pair, int times) {
  std::string line(head);
  for (int i = 0; i < times; ++i) line += pair;
  return line;
}

}  // namespace

std::optional<uint32_t> CanRateOfIndex(int index) {
  for (const CanRate& rate : kCanRates) {
    if (rate.index == index) return rate.bits_per_second;
  }
  return std::nullopt;
}

// Indexes 1 and 2 give 19200; every other index, including 0 and values out of range, gives
// 3000000.
uint32_t SerialBaudOfIndex(int index) { return index == 1 || index == 2 ? kSlowSerialBaud : kSerialBaud; }

std::string BaudrateLine(uint32_t bits_per_second) {
  std::string line = "BAUDRATE_CAN=00000000";
  // Overwrites the eight zeros after the 13-character "BAUDRATE_CAN="; for example, 250000 is
  // 0x3D090 and fills them as 0003D090.
  platform::PutHex(line.data() + 13, bits_per_second, 8);
  return line;
}

// 16 + 252 × 2 = 520 characters, which with CR LF fits the 601-byte line buffer.
std::string Mappa29Line() { return RepeatPair("MAPPA29=01000000", "FF", 252); }

// 8 + 256 × 2 = 520 characters as well.
std::string Mappa11Line() { return RepeatPair("MAPPA11=", "00", 256); }

std::array<char, kFrameLineSize> FrameLine(uint32_t id, const FrameData& data) {
  std::array<char, kFrameLineSize> line{};
  constexpr std::string_view kHead = "SEND_PACKET=";
  std::copy(kHead.begin(), kHead.end(), line.begin());
  // The 12-character head is followed by identifier digits at 12–19, data digits at 20–35, "08" at
  // 36–37 and CR LF at 38–39, exactly 40 bytes.
  platform::PutHex(line.data() + 12, id, 8);
  for (std::size_t i = 0; i < kWireOrder.size(); ++i)
    platform::PutHex(line.data() + 20 + 2 * i, data[kWireOrder[i]], 2);
  line[36] = '0';
  line[37] = '8';
  line[38] = '\r';
  line[39] = '\n';
  return line;
}

bool DecodeFrameDigits(std::string_view digits, FrameData& data) {
  if (digits.size() < 16) return false;
  for (std::size_t i = 0; i < kWireOrder.size(); ++i) {
    const int high = platform::HexDigitValue(digits[2 * i]);
    const int low = platform::HexDigitValue(digits[2 * i + 1]);
    // Bytes decoded before a bad digit are already stored in data when false is returned.
    if (high < 0 || low < 0) return false;
    data[kWireOrder[i]] = static_cast<uint8_t>(high << 4 | low);
  }
  return true;
}

void SendCommandLine(platform::ISerialPort& port, std::string_view line) {
  std::array<char, kLineBufferSize> buffer;
  // Two bytes are kept for CR LF, so the longest accepted line is 599 characters.
  if (line.size() + 2 > buffer.size()) throw std::length_error("adapter line longer than its buffer");
  std::copy(line.begin(), line.end(), buffer.begin());
  buffer[line.size()] = '\r';
  buffer[line.size() + 1] = '\n';
  // Anything unsent and any unread reply are dropped before the new line goes out.
  port.PurgeOutput();
  port.PurgeInput();
  port.Write(std::string_view(buffer.data(), line.size() + 2));
}

void SendFrame(platform::ISerialPort& port, uint32_t id, const FrameData& data) {
  const auto line = FrameLine(id, data);
  port.Write(std::string_view(line.data(), line.size()));
}

}  // namespace can_updater
