/*
 * Two polling loops read the serial port through a WaitContext. Both sample BytesWaiting once per
 * interval, end when the shared stop flag is set, and cap their total time by the sleeper's clock.
 * ReplyWait accumulates into the buffer until silence follows data. InBootWait waits for the queue
 * to stop growing, then reads one batch.
 */
#include "can_updater/adapter_waits.h"

#include <algorithm>

namespace can_updater {

std::size_t ReplyWait(const WaitContext& context, std::span<char> buffer) {
  const int polls = context.timing.reply_polls;
  // One poll short of reply_polls intervals: with 1,101 polls the cap is 1,100 intervals from the
  // start.
  const auto limit = context.timing.poll * (polls - 1);
  const auto start = context.sleeper.Now();
  std::size_t count = 0;
  int idle = 0;
  while (!context.stop.load(std::memory_order_relaxed)) {
    const long waiting = context.port.BytesWaiting();
    if (waiting <= 0) {
      ++idle;
    } else {
      const std::size_t room = buffer.size() - count;
      count += context.port.Read(buffer.data() + count, std::min(static_cast<std::size_t>(waiting), room));
      idle = 0;
    }
    if (count == buffer.size()) break;
    // idle counts consecutive empty polls since the last read, so two in a row after data end the
    // reply.
    if (count > 0 && idle > 1) break;
    if (idle > polls - 1) break;
    if (context.sleeper.Now() - start >= limit) break;  // steady traffic cannot hold it
    context.port.WaitInput(context.timing.poll);
  }
  return count;
}

std::size_t InBootWait(const WaitContext& context, IMessagePump& pump, std::span<char> buffer) {
  const int polls = context.timing.in_boot_polls;
  const auto limit = context.timing.poll * polls;
  const auto start = context.sleeper.Now();
  long previous = 0;
  int idle = 0;
  while (!context.stop.load(std::memory_order_relaxed)) {
    const long waiting = context.port.BytesWaiting();
    if (waiting <= 0) {
      if (++idle > polls - 1) return 0;
    } else if (waiting != previous) {
      previous = waiting;
    } else {
      context.sleeper.SleepFor(context.timing.poll);
      pump.ProcessMessages();
      if (context.stop.load(std::memory_order_relaxed)) return 0;
      const long now_waiting = context.port.BytesWaiting();
      if (now_waiting <= 0) return 0;
      return context.port.Read(buffer.data(), std::min(static_cast<std::size_t>(now_waiting), buffer.size()));
    }
    if (context.sleeper.Now() - start >= limit) return 0;  // a queue that never stops growing
    context.sleeper.SleepFor(context.timing.poll);
  }
  return 0;
}

}  // namespace can_updater
