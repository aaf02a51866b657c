// Makes steps of the atomic writes fail while it lives, as the system would
// (a full disk, an I/O error), whoever runs the test.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace test_support {

class ScopedFileFault {
 public:
  // Every call of that step for that target fails; steps as listed at
  // platform::SetFileFaultForTests ("create", "write", "replace", ...).
  ScopedFileFault(std::string step, std::filesystem::path target, int error_number = EIO)
      : ScopedFileFault(Rule{{{std::move(step), std::move(target)}}, {}, {}}, error_number) {}
  // A step the folder does not offer (a hard link on FAT), with the error its
  // file system gives.
  struct Refusal {
    std::string step;
    int error_number;
  };

  // The same for each of these steps and targets; every call of a step in
  // refused fails with its own error, uncounted.
  explicit ScopedFileFault(std::vector<std::pair<std::string, std::filesystem::path>> points, int error_number = EIO,
                           std::vector<Refusal> refused = {})
      : ScopedFileFault(Rule{std::move(points), {}, std::move(refused)}, error_number) {}

  // The fault points reached at these ordinals (counted from 1, whatever the
  // step and target) fail with error_number, and every call of a step in
  // refused fails with its own error, uncounted. Counting an ordinal up from
  // 1 until hits() falls short fails each fault point of a write in turn; a
  // second ordinal past the first fails each later point with it, the
  // clean-up after a failure among them.
  static ScopedFileFault AtPoints(std::vector<int> ordinals, std::vector<Refusal> refused = {},
                                  int error_number = EIO) {
    return ScopedFileFault(Rule{{}, std::move(ordinals), std::move(refused)}, error_number);
  }

  ~ScopedFileFault() { platform::SetFileFaultForTests(nullptr); }
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

  // How often the fault struck (refusals not counted): a test that
  // expects one sees that it was reached.
  int hits() const { return state_->hits; }
  // The steps and targets it struck, for a test's trace.
  const std::vector<std::pair<std::string, std::filesystem::path>>& struck() const { return state_->struck; }

  // Runs action when that step is first reached for that target, before the
  // call goes on (or fails): another program at work in the folder meanwhile.
  void OnFirst(std::string step, std::filesystem::path target, std::function<void()> action) {
    state_->on_first.push_back({std::move(step), std::move(target), std::move(action)});
  }

 private:
  struct Rule {
    std::vector<std::pair<std::string, std::filesystem::path>> points;  // empty: by ordinals
    std::vector<int> ordinals;
    std::vector<Refusal> refused;
  };
  struct Action {
    std::string step;
    std::filesystem::path target;
    std::function<void()> run;  // emptied once run
  };
  struct State {
    int hits = 0;
    int reached = 0;
    std::vector<std::pair<std::string, std::filesystem::path>> struck;
    std::vector<Action> on_first;
  };

  ScopedFileFault(Rule rule, int error_number) : state_(std::make_shared<State>()) {
    platform::SetFileFaultForTests([rule = std::move(rule), error_number, state = state_](
                                       std::string_view at, const std::filesystem::path& file) {
      for (Action& action : state->on_first) {
        if (action.run && at == action.step && file == action.target) std::exchange(action.run, nullptr)();
      }
      for (const Refusal& refusal : rule.refused) {
        if (at == refusal.step) return refusal.error_number;
      }
      bool strike = std::any_of(rule.points.begin(), rule.points.end(),
                                [&](const auto& point) { return at == point.first && file == point.second; });
      if (rule.points.empty()) {
        ++state->reached;
        strike = std::find(rule.ordinals.begin(), rule.ordinals.end(), state->reached) != rule.ordinals.end();
      }
      if (!strike) return 0;
      ++state->hits;
      state->struck.emplace_back(at, file);
      return error_number;
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace test_support
