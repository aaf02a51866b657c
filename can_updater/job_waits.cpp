/*
 * Bounds and drives the window thread's waits on the worker. Single jobs get a computed deadline;
 * block jobs wait without one, showing progress and pumping messages as they go.
 */
#include "can_updater/job_waits.h"

#include "can_updater/adapter_lines.h"
#include "can_updater/adapter_waits.h"
#include "can_updater/command_text.h"

namespace can_updater {

std::chrono::microseconds SingleJobBound(const Timing& timing) {
  constexpr int kLines = 19;           // 64 data bytes: 144 characters in 18 frames, and the closing frame
  constexpr int kBitsPerByte = 10;     // 8N1
  // The 64-bit literal keeps the microsecond product from overflowing int before the division by
  // the serial rate.
  const auto wire = std::chrono::microseconds(1000000LL * kLines * kFrameLineSize * kBitsPerByte / kSlowSerialBaud);
  return timing.poll * timing.reply_polls + (timing.frame_pause + timing.poll) * kLines + wire;
}

JobResult WaitSingleJob(const TUSB_CAN& worker, ISleeper& sleeper, std::chrono::microseconds pause) {
  sleeper.SleepFor(pause);
  // The deadline is taken after the fixed pause, so the bound is added on top of it.
  const auto deadline = sleeper.Now() + SingleJobBound(worker.timing());
  while (!worker.Idle() && sleeper.Now() < deadline) sleeper.SleepFor(worker.timing().poll);
  return worker.Result();
}

JobResult WaitBlockJob(const TUSB_CAN& worker, IMessagePump& pump, ISleeper& sleeper, IStatusSink& sink) {
  const Timing& timing = worker.timing();
  auto next_tick = sleeper.Now() + timing.job_tick;
  for (;;) {
    pump.ProcessMessages();
    sleeper.SleepFor(timing.job_pump_pause);
    if (sleeper.Now() < next_tick) continue;
    // Advancing from the previous tick rather than from now keeps the cadence; whether the worker
    // is idle is checked only on these ticks.
    next_tick += timing.job_tick;
    sink.ShowProgress(worker.Progress());
    pump.ProcessMessages();
    if (worker.Idle()) return worker.Result();
  }
}

}  // namespace can_updater
