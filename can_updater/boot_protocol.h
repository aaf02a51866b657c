// The gateway's boot loader over CAN, through the adapter: boot entry and
// rate search, go-to-application, command texts and their replies.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "can_updater/adapter_waits.h"
#include "can_updater/command_text.h"
#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/timing.h"
#include "platform/serial_port.h"

namespace can_updater {

// Sent as these 8 hex digits, whatever their 29th bit.
inline constexpr uint32_t WakeId = 0x2FFFFFFF;
inline constexpr uint32_t BootAnswerId = 0x220559FF;
inline constexpr uint32_t CommandBaseId = 0x22055000;
inline constexpr uint32_t LengthFrameId = 0x220559FE;

inline constexpr int kSearchFirstIndex = 3;  // 5 and 10 kbit/s are never searched
inline constexpr int kSearchLastIndex = 11;

// Used by one thread at a time: the worker during a job, the window thread
// (boot entry, go-to-application) while the worker is idle. Port errors are
// thrown as platform::SerialError.
class BootProtocol {
 public:
  BootProtocol(platform::ISerialPort& port, ISleeper& sleeper, IMessagePump& pump, const Timing& timing,
               const std::atomic<bool>& stop);

  // Boot entry at CAN rate index baud (0: search); the index at which the
  // boot loader answered, or -1.
  int Search_Slave(int baud);
  void GO_TO_APP();

  // Build a command text and send it; false (nothing sent) when a field does
  // not fit. The write takes the first NByte bytes of buf_rd.
  bool Write_Read_Command(int tipo_memoria, uint32_t indice_memoria, uint8_t Comando, int NByte);
  bool Write_Write_Command(int tipo_memoria, uint32_t indice_memoria, uint8_t Comando, int NByte);
  void Send_CAN_Frames(std::size_t Num_Byte);

  bool Wait_Responce_Read_CMD(int Num_Byte);  // decoded into buf_rd
  bool Wait_Responce_Write_CMD();
  bool wait_responce_Is_in_Boot();

  CommandText Buff_Ser{};
  std::array<uint8_t, 129> buf_rd{};
  uint8_t buf_count = 0;

 private:
  WaitContext Context() const { return {port_, sleeper_, timing_, stop_}; }
  bool Pause(std::chrono::microseconds duration);  // until a deadline; false once asked to stop
  bool PumpedPauses(int times);
  bool WakeAndRequest();
  bool InBootQuery();

  platform::ISerialPort& port_;
  ISleeper& sleeper_;
  IMessagePump& pump_;
  const Timing& timing_;
  const std::atomic<bool>& stop_;
  std::array<char, kReplyMax> reply_{};
  std::array<char, kInBootMax> batch_{};
};

}  // namespace can_updater
