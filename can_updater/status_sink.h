// What the updater's core shows in its window.
#pragma once

#include <string>

namespace can_updater {

class IStatusSink {
 public:
  virtual ~IStatusSink() = default;
  // The standard error box: a port error of an operation on the window thread.
  virtual void ShowError(const std::string& text) = 0;
  // The running block job's progress, 0..100.
  virtual void ShowProgress(int percent) = 0;
};

}  // namespace can_updater
