// Collecting what the adapter sends back: the reply wait after a read or
// write command, and the in-boot wait after the in-boot query. Both are
// bounded and end on a stop request.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>

#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/timing.h"
#include "platform/serial_port.h"

namespace can_updater {

inline constexpr std::size_t kReplyMax = 10000;
inline constexpr std::size_t kInBootMax = 2556;

struct WaitContext {
  platform::ISerialPort& port;
  ISleeper& sleeper;
  const Timing& timing;
  const std::atomic<bool>& stop;
};

// Bytes collected into buffer (0 = no reply). Ends two silent polls after
// data, when buffer is full (the rest is dropped), after reply_polls (1,101)
// polls without data, and at reply_polls polls from the start whatever
// arrives. Between polls it waits one poll interval or until input arrives.
std::size_t ReplyWait(const WaitContext& context, std::span<char> buffer);

// One batch (at most buffer.size() bytes) once the input queue has stopped
// growing between two polls, the window's messages pumped once before it is
// read; 0 after in_boot_polls (1,100) polls without one.
std::size_t InBootWait(const WaitContext& context, IMessagePump& pump, std::span<char> buffer);

}  // namespace can_updater
