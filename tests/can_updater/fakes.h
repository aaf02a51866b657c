// Fakes for the updater's seams: a clock that moves only when slept on, a
// port that delivers scripted input poll by poll, a counting pump, a sink.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"
#include "platform/serial_port.h"

namespace can_test {

// Shared record of what the port and the sleeper saw, in order.
struct EventLog {
  std::vector<std::string> events;
};

// Every sleep ends overshoot late, as a real one does.
class FakeSleeper : public can_updater::ISleeper {
 public:
  explicit FakeSleeper(EventLog* log = nullptr, std::chrono::microseconds overshoot = {})
      : log_(log), overshoot_(overshoot) {}
  TimePoint Now() const override { return now_; }
  void SleepFor(std::chrono::microseconds duration) override {
    now_ += duration + overshoot_;
    if (log_ != nullptr) log_->events.push_back("S" + std::to_string(duration.count()));
    Slept();
  }
  void SleepUntil(TimePoint deadline) override {
    now_ = std::max(now_, deadline) + overshoot_;
    if (log_ != nullptr) log_->events.push_back("U" + std::to_string(Since(deadline).count()));
    Slept();
  }
  std::chrono::microseconds Elapsed() const { return Since(now_); }

  std::function<void()> on_sleep;  // after each sleep
  int sleeps = 0;

 private:
  std::chrono::microseconds Since(TimePoint at) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(at - start_);
  }
  void Slept() {
    ++sleeps;
    if (on_sleep) on_sleep();
  }
  EventLog* log_;
  const std::chrono::microseconds overshoot_;
  const TimePoint start_{};
  TimePoint now_{};
};

// Poll k (the k-th BytesWaiting call, from 1) first receives arrival(k).
class FakePort : public platform::ISerialPort {
 public:
  FakePort(FakeSleeper& sleeper, EventLog* log = nullptr) : sleeper_(sleeper), log_(log) {}

  std::function<std::string(int poll)> arrival = [](int) { return std::string(); };
  bool gone = false;  // BytesWaiting then reports -1
  int polls = 0;
  std::string input;
  struct Written {
    std::chrono::microseconds at;  // on the sleeper's clock
    std::string bytes;
  };
  std::vector<Written> writes;

  void Open(const std::string&, const platform::SerialSettings&) override {}
  void Close() override {}
  bool IsOpen() const override { return true; }
  void SetBaudRate(uint32_t rate) override { Log("B" + std::to_string(rate)); }
  void Write(std::string_view bytes) override {
    writes.push_back({sleeper_.Elapsed(), std::string(bytes)});
    Log("W" + std::string(bytes));
  }
  std::size_t Read(char* buffer, std::size_t count) override {
    count = std::min(count, input.size());
    input.copy(buffer, count);
    input.erase(0, count);
    return count;
  }
  long BytesWaiting() override {
    input += arrival(++polls);
    return gone ? -1 : static_cast<long>(input.size());
  }
  void PurgeInput() override {
    input.clear();
    Log("PI");
  }
  void PurgeOutput() override { Log("PO"); }
  void WaitInput(std::chrono::microseconds timeout) override { sleeper_.SleepFor(timeout); }

 private:
  void Log(std::string event) {
    if (log_ != nullptr) log_->events.push_back(std::move(event));
  }
  FakeSleeper& sleeper_;
  EventLog* log_;
};

class CountingPump : public can_updater::IMessagePump {
 public:
  void ProcessMessages() override {
    ++calls;
    if (on_pump) on_pump();
  }
  int calls = 0;
  std::function<void()> on_pump;
};

class RecordingSink : public can_updater::IStatusSink {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowProgress(int percent) override { progress.push_back(percent); }
  std::vector<std::string> errors;
  std::vector<int> progress;
};

}  // namespace can_test
