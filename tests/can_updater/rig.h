// The real worker and serial port against the device simulator, on the
// real clock with the protocol's pauses shortened.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "can_updater/job_waits.h"
#include "can_updater/sleeper.h"
#include "can_updater/timing.h"
#include "can_updater/usb_can.h"
#include "fakes.h"
#include "platform/serial_port.h"
#include "support/can_device_simulator.h"

namespace can_test {

using namespace std::chrono_literals;

// Runs over the simulator: the pauses are shortened, but every window in
// which the simulator must answer, or stay silent, stays far above any
// stall of a loaded machine: a reply ends after 40 ms of silence, an answer
// may take a second, and the adapter's answer to the last command line has
// half a second before the input is purged ahead of the in-boot query.
inline can_updater::Timing PtyTiming() {
  can_updater::Timing timing = can_updater::Timing().Shortened(0.02);
  timing.poll = 20ms;
  timing.reply_polls = 50;
  timing.in_boot_polls = 50;
  timing.boot_settle = 500ms;
  timing.search_slice = 10ms;  // 60 slices before the query
  timing.job_pump_pause = 1ms;
  return timing;
}

// For waits that nothing may end: the device does not answer, so only the
// number of polls matters, not their length.
inline can_updater::Timing NoAnswerTiming() {
  can_updater::Timing timing = PtyTiming();
  timing.reply_polls = 5;
  timing.in_boot_polls = 5;
  return timing;
}

inline test_support::CanSimOptions InBoot(test_support::CanSimOptions options = {}) {
  options.start_in_boot = true;
  return options;
}

struct Rig {
  explicit Rig(test_support::CanSimOptions options = InBoot(), can_updater::Timing timing = PtyTiming())
      : sim(options), timing(timing) {}

  // Starts the worker on the simulator's port (or on path) and waits for its open.
  bool Connect(const std::string& path = "") {
    worker = std::make_unique<can_updater::TUSB_CAN>(sim.NewPort(), sleeper, pump, sink, timing);
    worker->Start(path.empty() ? sim.port_path() : path);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!worker->PortOpened().has_value() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    return worker->PortOpened().value_or(false);
  }

  can_updater::JobResult WaitBlock() { return can_updater::WaitBlockJob(*worker, pump, sleeper, sink); }
  can_updater::JobResult WaitSingle() { return can_updater::WaitSingleJob(*worker, sleeper, timing.protection_pause); }

  test_support::CanDeviceSimulator sim;
  can_updater::Timing timing;
  can_updater::SteadySleeper sleeper;
  CountingPump pump;
  RecordingSink sink;
  std::unique_ptr<can_updater::TUSB_CAN> worker;
};

// Bytes that differ from block to block and from the simulator's 0xFF.
inline std::string Pattern(std::size_t size, unsigned seed = 1) {
  std::string bytes(size, '\0');
  unsigned value = seed;
  for (char& c : bytes) {
    value = value * 1103515245u + 12345u;
    c = static_cast<char>(value >> 16);
  }
  return bytes;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Command texts the device received with that command code at that address.
inline std::vector<std::string> CommandsAt(const test_support::CanDeviceSimulator& sim, const char* code,
                                           uint32_t address) {
  char head[9];
  std::snprintf(head, sizeof head, "00%06X", address);
  std::vector<std::string> found;
  for (const std::string& text : sim.Commands()) {
    if (text.compare(0, 8, head) == 0 && text.compare(8, 2, code) == 0) found.push_back(text);
  }
  return found;
}

}  // namespace can_test
