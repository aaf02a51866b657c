// Lets the window handle its pending messages. The updater calls it exactly
// where its waits do so: once in the in-boot wait, between the pauses of the
// rate search, and in the block-job wait. A pumped handler may ask the worker
// to stop; the waits then end.
#pragma once

namespace can_updater {

class IMessagePump {
 public:
  virtual ~IMessagePump() = default;
  virtual void ProcessMessages() = 0;
};

// For callers without a window.
class NoMessagePump final : public IMessagePump {
 public:
  void ProcessMessages() override {}
};

}  // namespace can_updater
