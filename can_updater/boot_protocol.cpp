/*
 * Drives the device's boot loader through the USB-to-CAN adapter. Search_Slave configures the
 * adapter line by line, sends wake frames and the boot request, switches to the boot rate and asks
 * whether the device is in boot. It does this either at the given CAN rate index or by trying each
 * index in the search range. Commands are formatted into Buff_Ser, split into frames by
 * Send_CAN_Frames and closed by a length frame. Replies are gathered into reply_ or batch_ and
 * decoded, with read data landing in buf_rd. A stop request ends any pause and turns it into
 * failure.
 */
#include "can_updater/boot_protocol.h"

#include <algorithm>
#include <string_view>

#include "can_boot_guard.h"
#include "can_updater/adapter_lines.h"
#include "can_updater/reply_decoder.h"

namespace can_updater {
namespace {

constexpr int kWakeFrames = 3;
constexpr int kSearchWakeSlices = 10;
constexpr int kSearchSettleSlices = 60;

}  // namespace

BootProtocol::BootProtocol(platform::ISerialPort& port, ISleeper& sleeper, IMessagePump& pump,
                           const Timing& timing, const std::atomic<bool>& stop)
    : port_(port), sleeper_(sleeper), pump_(pump), timing_(timing), stop_(stop) {}

// False when stop is raised before the duration has passed; callers turn that into -1 or false.
bool BootProtocol::Pause(std::chrono::microseconds duration) {
  return SleepUntilOrStop(sleeper_, sleeper_.Now() + duration, timing_.poll, stop_);
}

bool BootProtocol::PumpedPauses(int times) {
  return can_updater::PumpedPauses(sleeper_, pump_, times, timing_.search_slice, timing_.poll, stop_);
}

bool BootProtocol::WakeAndRequest() {
  // Three empty wake frames, then the boot-request frame carrying kBootGuard, each followed by
  // frame_pause.
  for (int i = 0; i < kWakeFrames; ++i) {
    SendFrame(port_, WakeId, FrameData{});
    if (!Pause(timing_.frame_pause)) return false;
  }
  SendFrame(port_, BootAnswerId, kBootGuard);
  return Pause(timing_.frame_pause);
}

bool BootProtocol::InBootQuery() {
  // The in-boot wait runs only after the query command was formatted and sent.
  return Write_Read_Command(0, 0, kInBootQuery, 0) && wait_responce_Is_in_Boot();
}

int BootProtocol::Search_Slave(int baud) {
  // The serial rate follows the index too: 19200 for 1 and 2, otherwise 3000000. Index 0 has no
  // table entry, so the configuration lines use the default 250000.
  port_.SetBaudRate(SerialBaudOfIndex(baud));
  const std::string lines[] = {std::string(kDisableBinMode), std::string(kDisableInfoMessage),
                               BaudrateLine(CanRateOfIndex(baud).value_or(kDefaultCanRate)),
                               std::string(kEnableCanRxTx), Mappa29Line(), Mappa11Line()};
  for (const std::string& line : lines) {
    SendCommandLine(port_, line);
    if (!Pause(timing_.line_pause)) return -1;
  }
  // With a known index there is one wake at that rate, then a switch to 1000000 for the boot
  // dialogue; a device in boot returns the index itself.
  if (baud != 0) {
    if (!WakeAndRequest() || !Pause(timing_.boot_request_wait)) return -1;
    SendCommandLine(port_, BaudrateLine(kBootCanRate));
    if (!Pause(timing_.rate_switch_pause) || !Pause(timing_.boot_settle)) return -1;
    return InBootQuery() ? baud : -1;
  }
  // Index 0 means search: each candidate rate gets a wake, then the boot rate and an in-boot
  // query; the first index that answers is returned, and none gives -1.
  for (int index = kSearchFirstIndex; index <= kSearchLastIndex; ++index) {
    SendCommandLine(port_, BaudrateLine(*CanRateOfIndex(index)));
    if (!Pause(timing_.rate_switch_pause) || !WakeAndRequest() || !PumpedPauses(kSearchWakeSlices)) return -1;
    SendCommandLine(port_, BaudrateLine(kBootCanRate));
    if (!Pause(timing_.rate_switch_pause) || !PumpedPauses(kSearchSettleSlices)) return -1;
    if (InBootQuery()) return index;
  }
  return -1;
}

void BootProtocol::GO_TO_APP() {
  SendCommandLine(port_, BaudrateLine(kBootCanRate));
  if (!Pause(timing_.rate_switch_pause)) return;
  // The result is ignored and no reply is awaited.
  Write_Read_Command(0, 0, kGoToApplication, 0);
}

bool BootProtocol::Write_Read_Command(int tipo_memoria, uint32_t indice_memoria, uint8_t Comando, int NByte) {
  const std::size_t length = FormatReadCommand(Buff_Ser, tipo_memoria, indice_memoria, Comando, NByte);
  // A zero length means the formatter refused the arguments, and nothing is sent.
  if (length == 0) return false;
  Send_CAN_Frames(length);
  return true;
}

bool BootProtocol::Write_Write_Command(int tipo_memoria, uint32_t indice_memoria, uint8_t Comando, int NByte) {
  // NByte must fit buf_rd, whose first NByte bytes become the payload.
  if (NByte < 0 || static_cast<std::size_t>(NByte) > buf_rd.size()) return false;
  const std::size_t length = FormatWriteCommand(Buff_Ser, tipo_memoria, indice_memoria, Comando,
                                                std::span<const uint8_t>(buf_rd.data(), static_cast<std::size_t>(NByte)));
  if (length == 0) return false;
  Send_CAN_Frames(length);
  return true;
}

void BootProtocol::Send_CAN_Frames(std::size_t Num_Byte) {
  Num_Byte = std::min(Num_Byte, Buff_Ser.size() - 1);
  port_.PurgeOutput();
  port_.PurgeInput();
  // Frame k goes out on an identifier 8k above CommandBaseId; frame 2, for example, uses
  // CommandBaseId + 16.
  for (std::size_t k = 0; k < FrameCount(Num_Byte); ++k) {
    SendFrame(port_, CommandBaseId + static_cast<uint32_t>(8 * k), CommandFrame(Buff_Ser, k));
    sleeper_.SleepFor(timing_.frame_pause);
  }
  sleeper_.SleepFor(timing_.frame_pause);
  // Input is purged again after the data frames, so only what follows the closing frame is
  // collected.
  port_.PurgeInput();
  SendFrame(port_, LengthFrameId, ClosingFrame(Num_Byte));
}

bool BootProtocol::Wait_Responce_Read_CMD(int Num_Byte) {
  if (Num_Byte < 0 || static_cast<std::size_t>(Num_Byte) > buf_rd.size()) return false;
  const std::size_t count = ReplyWait(Context(), reply_);
  if (count == 0) return false;
  if (!DecodeReadReply(std::string_view(reply_.data(), count), static_cast<std::size_t>(Num_Byte), buf_rd)) {
    return false;
  }
  // buf_count is set only on success, to the number of buf_rd bytes filled; a failed read leaves
  // the earlier value.
  buf_count = static_cast<uint8_t>(Num_Byte);
  return true;
}

bool BootProtocol::Wait_Responce_Write_CMD() {
  const std::size_t count = ReplyWait(Context(), reply_);
  return count > 0 && IsWriteAcknowledged(std::string_view(reply_.data(), count));
}

bool BootProtocol::wait_responce_Is_in_Boot() {
  const std::size_t count = InBootWait(Context(), pump_, batch_);
  return count > 0 && IsInBoot(std::string_view(batch_.data(), count));
}

}  // namespace can_updater
