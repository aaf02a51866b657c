/*
 * Lays out boot loader commands in a fixed character buffer and cuts them into CAN frame payloads:
 * a 14-character head, then for writes two characters per data byte and a two-character XOR. The
 * text goes out 8 characters per frame, followed by a closing frame with the length.
 */
#include "can_updater/command_text.h"

#include <algorithm>

#include "platform/text.h"

namespace can_updater {
namespace {

std::size_t PutHex(CommandText& text, std::size_t at, uint32_t value, int digits) {
  platform::PutHex(text.data() + at, value, digits);
  return at + static_cast<std::size_t>(digits);
}

bool FieldsFit(int memory_type, uint32_t address, int count) {
  return memory_type >= 0 && memory_type <= 0xFF && address <= 0xFFFFFF && count >= 0 && count <= 0xFFFF;
}

// Example: type 0, address 0x008000, code 0x03 and count 64 give "00", "008000", "03" and "0040",
// 14 characters in all.
std::size_t PutHead(CommandText& text, int memory_type, uint32_t address, uint8_t code, int count) {
  text.fill('0');
  std::size_t at = PutHex(text, 0, static_cast<uint32_t>(memory_type), 2);
  at = PutHex(text, at, address, 6);
  at = PutHex(text, at, code, 2);
  return PutHex(text, at, static_cast<uint32_t>(count), 4);
}

}  // namespace

std::size_t FormatReadCommand(CommandText& text, int memory_type, uint32_t address, uint8_t code, int count) {
  if (!FieldsFit(memory_type, address, count)) return 0;
  return PutHead(text, memory_type, address, code, count);
}

std::size_t FormatWriteCommand(CommandText& text, int memory_type, uint32_t address, uint8_t code,
                               std::span<const uint8_t> data) {
  // The size is checked against 152 before the cast to int, so a huge span cannot wrap into a
  // count that passes FieldsFit.
  if (data.size() > kMaxWriteBytes || !FieldsFit(memory_type, address, static_cast<int>(data.size()))) return 0;
  std::size_t at = PutHead(text, memory_type, address, code, static_cast<int>(data.size()));
  uint8_t check = 0;
  for (const uint8_t byte : data) {
    at = PutHex(text, at, byte, 2);
    // The check is the XOR of all data bytes: 0x12 and 0x34 give 0x26.
    check ^= byte;
  }
  return PutHex(text, at, check, 2);
}

FrameData CommandFrame(const CommandText& text, std::size_t k) {
  FrameData frame{};
  // Frame positions past the end of the text stay zero.
  for (std::size_t i = 0; i < frame.size() && 8 * k + i < text.size(); ++i)
    frame[i] = static_cast<uint8_t>(text[8 * k + i]);
  return frame;
}

FrameData ClosingFrame(std::size_t length) {
  FrameData frame;
  frame.fill('0');
  // Only the last three decimal digits appear: 320 gives "320", and 1234 would give "234".
  frame[0] = static_cast<uint8_t>('0' + length / 100 % 10);
  frame[1] = static_cast<uint8_t>('0' + length / 10 % 10);
  frame[2] = static_cast<uint8_t>('0' + length % 10);
  return frame;
}

}  // namespace can_updater
