// The real worker and serial port against the device simulator, on the
// real clock with the protocol's timing scaled down.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "can_updater/job_waits.h"
#include "can_updater/sleeper.h"
#include "can_updater/timing.h"
#include "can_updater/usb_can.h"
#include "fakes.h"
#include "platform/serial_port.h"
#include "support/can_device_simulator.h"

namespace can_test {

inline constexpr double kScale = 0.02;  // 10 ms polls become 200 us

inline test_support::CanSimOptions InBoot(test_support::CanSimOptions options = {}) {
  options.start_in_boot = true;
  return options;
}

struct Rig {
  explicit Rig(test_support::CanSimOptions options = InBoot(), double scale = kScale)
      : sim(options), timing(can_updater::Timing().Scaled(scale)) {}

  // Starts the worker on the simulator's port (or on path) and waits for its open.
  bool Connect(const std::string& path = "") {
    worker = std::make_unique<can_updater::TUSB_CAN>(std::make_unique<platform::SerialPort>(), sleeper, pump, sink,
                                                     timing);
    worker->Start(path.empty() ? sim.port_path() : path);
    for (int i = 0; i < 2000 && !worker->PortOpened().has_value(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

}  // namespace can_test
