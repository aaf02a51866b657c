// The window thread's waits for worker jobs.
#pragma once

#include <chrono>

#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "can_updater/timing.h"
#include "can_updater/usb_can.h"

namespace can_updater {

// How long a single read or internal-data write may take after its pause:
// one full reply wait, plus sending the longest single command (64 data
// bytes, 19 frame lines) at 19,200 baud with its frame pauses.
std::chrono::microseconds SingleJobBound(const Timing& timing);

// Single jobs: the fixed pause (protection_pause or project_pause, no
// messages processed), then on until the worker is idle, at most
// SingleJobBound. kRunning when it is still busy then.
JobResult WaitSingleJob(const TUSB_CAN& worker, ISleeper& sleeper, std::chrono::microseconds pause);

// Block jobs: the window's messages every job_pump_pause; every job_tick the
// progress is shown, messages processed once more, and the wait ends once the
// worker is idle.
JobResult WaitBlockJob(const TUSB_CAN& worker, IMessagePump& pump, ISleeper& sleeper, IStatusSink& sink);

}  // namespace can_updater
