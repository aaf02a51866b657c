// What the updater's core shows in its window.
#pragma once

#include <string>

#include "can_updater/window_texts.h"

namespace can_updater {

// The result labels of the manual window.
enum class WindowLabel { LStatusCOMPort, Label7, Label8, Label9, Label11 };

class IStatusSink {
 public:
  virtual ~IStatusSink() = default;
  // The standard error box: a port error of an operation on the window thread,
  // or a manual button's failed precondition.
  virtual void ShowError(const std::string& text) = 0;
  // The running block job's progress, 0..100.
  virtual void ShowProgress(int percent) = 0;
  // The automatic panel's three labels at once; the caller then lets the
  // window process its messages.
  virtual void AggiornaLabel(const AutoLabel& /*Init*/, const AutoLabel& /*Firm*/, const AutoLabel& /*Proj*/) {}
  virtual void ShowText(WindowLabel /*label*/, const std::string& /*text*/) {}
  // The question box with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& /*text*/) { return false; }
};

}  // namespace can_updater
