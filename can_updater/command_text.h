// Command texts of the boot loader: memory type, address, command code and
// byte count in upper-case hex, for writes the data and their XOR. A text
// travels 8 characters per CAN frame, then a closing frame with its length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "can_updater/adapter_lines.h"

namespace can_updater {

inline constexpr uint8_t kReadMemory = 0x03;
inline constexpr uint8_t kWriteMemory = 0x02;
inline constexpr uint8_t kWriteInternalData = 0x0B;
inline constexpr uint8_t kGoToApplication = 0x41;
inline constexpr uint8_t kInBootQuery = 0x50;

inline constexpr std::size_t kCommandTextSize = 321;
inline constexpr std::size_t kMaxWriteBytes = 152;  // 16 + 2 x 152 characters fill the buffer
using CommandText = std::array<char, kCommandTextSize>;

// Each fills text with "0" first and returns the length of the command, or
// 0 when a field does not fit (type above 0xFF, address above 0xFFFFFF,
// count above 0xFFFF, more than 152 data bytes).
std::size_t FormatReadCommand(CommandText& text, int memory_type, uint32_t address, uint8_t code, int count);
std::size_t FormatWriteCommand(CommandText& text, int memory_type, uint32_t address, uint8_t code,
                               std::span<const uint8_t> data);

inline std::size_t FrameCount(std::size_t length) { return (length + 7) / 8; }

// Characters 8k+1 to 8k+8 of the text as frame bytes.
FrameData CommandFrame(const CommandText& text, std::size_t k);

// The length as 3 decimal digits, then five "0".
FrameData ClosingFrame(std::size_t length);

}  // namespace can_updater
