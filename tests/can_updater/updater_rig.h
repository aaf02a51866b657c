// The updater's window operations (can_updater::Updater) on the real worker
// and serial port against the device simulator, with a sink that records what
// the window would show.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "can_updater/updater.h"
#include "rig.h"
#include "support/temp_dir.h"

namespace can_test {

inline constexpr uint32_t kSimProtection = 0x12345678;  // the simulator's default word

// The window's pauses; each is followed by a bounded wait or by nothing the
// simulator must do in time.
inline can_updater::SequenceTiming PtySequence() { return can_updater::SequenceTiming().Scaled(0.02); }

class UpdaterSink : public RecordingSink {
 public:
  using Labels = std::array<can_updater::AutoLabel, 3>;

  void AggiornaLabel(const can_updater::AutoLabel& Init, const can_updater::AutoLabel& Firm,
                     const can_updater::AutoLabel& Proj) override {
    labels.push_back({Init, Firm, Proj});
    if (on_labels) on_labels(labels.back());
  }
  void ShowText(can_updater::WindowLabel label, const std::string& text) override {
    texts[label].push_back(text);
  }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer_yes;
  }

  // The last text shown in a label; "" when none.
  std::string Last(can_updater::WindowLabel label) const {
    const auto found = texts.find(label);
    return found == texts.end() || found->second.empty() ? std::string() : found->second.back();
  }

  std::vector<Labels> labels;
  std::map<can_updater::WindowLabel, std::vector<std::string>> texts;
  std::vector<std::string> questions;
  bool answer_yes = true;
  std::function<void(const Labels&)> on_labels;
};

struct UpdaterRig {
  explicit UpdaterRig(test_support::CanSimOptions options = {}, const std::filesystem::path& program_dir = {},
                      bool hide_protection = true, can_updater::Timing timing = PtyTiming(),
                      can_updater::SequenceTiming sequence = PtySequence())
      : sim(options),
        timing(timing),
        sequence(sequence),
        updater([this] { return sim.NewPort(); }, sleeper, pump, sink,
                can_updater::UpdaterSettings{hide_protection, kSimProtection, program_dir}, this->timing, this->sequence) {}

  // Connected and the device found at 250 kbit/s, protection accepted.
  void Ready() {
    updater.Connect(sim.port_path());
    updater.SearchDevice(8);
  }

  test_support::CanDeviceSimulator sim;
  can_updater::Timing timing;
  can_updater::SequenceTiming sequence;
  can_updater::SteadySleeper sleeper;
  CountingPump pump;
  UpdaterSink sink;
  can_updater::Updater updater;
};

// A firmware file and a project's images in dir, as the configurator passes
// them: argv after the program, rate index 8 and all four steps.
inline std::vector<std::string> AllStepsArgs(const std::string& port, const test_support::TempDir& dir,
                                             const std::string& firmware, const std::string& bank,
                                             const std::string& bank2) {
  const auto firmware_file = dir.Write("MASTER/Sim48102.sim", firmware);
  dir.Write("bin/bank.bin", bank);
  dir.Write("bin/bank2.bin", bank2);
  return {port, "8", "FW", "FR", "PW", "PR", firmware_file.string(), (dir.path() / "bin").string() + "/"};
}

// Names of the files in a folder and below, sorted.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace can_test
