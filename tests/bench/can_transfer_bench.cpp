// Writes a firmware file into section 0 and reads it back through the device
// simulator at the protocol's own timing, the simulator pacing every frame
// as a 1 Mbit/s CAN bus would. Reports the time against two floors:
//   pauses: the frame pauses of every command plus the reply wait's two
//           silent polls, summed over the commands;
//   bus:    the bare frame time of every frame, both ways.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "can_updater/compare_file.h"
#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "can_updater/usb_can.h"
#include "platform/serial_port.h"
#include "support/can_device_simulator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class NoSink : public can_updater::IStatusSink {
 public:
  void ShowError(const std::string&) override {}
  void ShowProgress(int) override {}
};

void WaitIdle(const can_updater::TUSB_CAN& worker) {
  while (!worker.Idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void CanTransfer(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  const fs::path folder = fs::temp_directory_path() / ("can_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path firmware = folder / "Sim48102.sim";
  {
    std::ofstream out(firmware, std::ios::binary);
    for (uint32_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 131 + 7));
  }
  test_support::CanSimOptions options;
  options.start_in_boot = true;
  options.pace_bus = true;
  test_support::CanDeviceSimulator sim(options);
  can_updater::SteadySleeper sleeper;
  can_updater::NoMessagePump pump;
  NoSink sink;
  const can_updater::Timing timing;  // the protocol's own values
  can_updater::TUSB_CAN worker(std::make_unique<platform::SerialPort>(), sleeper, pump, sink, timing);
  worker.Start(sim.port_path());
  while (!worker.PortOpened().has_value()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  const uint32_t blocks = size / 64 + 1;
  double seconds = 0;
  bool equal = false;
  for (auto _ : state) {
    const auto start = Clock::now();
    int dim = 0;
    if (worker.write_mem_prg(0, dim, firmware) != can_updater::kJobStarted) state.SkipWithError("write refused");
    WaitIdle(worker);
    fs::path created;
    if (worker.read_mem_prg(0, dim, folder / "USB1.b79", created) != can_updater::kJobStarted)
      state.SkipWithError("read refused");
    WaitIdle(worker);
    equal = worker.Result() == can_updater::JobResult::kDone && can_updater::Confronta_File(firmware, created);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
  }
  const double pause = std::chrono::duration<double>(timing.frame_pause).count();
  const double poll = std::chrono::duration<double>(timing.poll).count();
  // A block write: 18 data frames, the closing frame, one answer; a block read:
  // 2 data frames, the closing frame, 16 answers.
  const double pauses = blocks * ((18 + 1) * pause + 2 * poll) + blocks * ((2 + 1) * pause + 2 * poll);
  const double bus = blocks * (20.0 + 19.0) * 131e-6;
  state.counters["seconds"] = seconds;
  state.counters["floor_pauses_s"] = pauses;
  state.counters["floor_bus_s"] = bus;
  state.counters["over_pauses_pct"] = 100.0 * (seconds - pauses) / pauses;
  state.counters["verified"] = equal ? 1 : 0;
  if (!equal) state.SkipWithError("read-back differs");
  worker.Stop();
  fs::remove_all(folder);
}

BENCHMARK(CanTransfer)->Arg(2 * 1024)->Arg(32 * 1024)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
