// Read-back files (".b79"): their names, their exclusive creation, and the
// read step of a verify, which leaves no read-back file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "can_updater/message_pump.h"
#include "can_updater/sleeper.h"
#include "can_updater/status_sink.h"

namespace can_updater {

class TUSB_CAN;

// Year, month, day, hour, minute, second and millisecond as decimal numbers,
// unpadded, one after the other: 2026-03-07 09:05:02.040 gives "20263795240".
std::string ReadBackTimestamp(int year, int month, int day, int hour, int minute, int second, int millisecond);
std::string ReadBackTimestampNow();  // local time

// Firmware, automatic sequence: the firmware file's folder + "USB" + ts + ".b79".
std::filesystem::path FirmwareReadBackPath(const std::filesystem::path& firmware_file, std::string_view timestamp);
// Firmware, manual button: program folder + "MASTER/Sim48xxx" + ts + ".b79",
// beside the firmware file the button writes.
std::filesystem::path ManualFirmwareReadBackPath(const std::filesystem::path& program_folder,
                                                 std::string_view timestamp);
// Images: prefix + "bank.bin" (or "bank2.bin") + "ParGen_" + ts + ".b79".
std::filesystem::path ImageReadBackPath(std::string_view prefix, std::string_view image, std::string_view timestamp);

// Creates the file exclusively without following links; on a clash "_1",
// "_2", ... go before the extension. The descriptor (write only) or -1;
// created names the file made.
int CreateReadBackFile(const std::filesystem::path& wanted, std::filesystem::path& created);

enum class ReadBackOutcome {
  kRefused,    // the read did not start
  kFailed,     // the read job gave up or lost the port
  kDifferent,
  kEqual,
};

// Reads the section back over the written file's length into a fresh file
// named after wanted, waits for the job (block-job wait), compares it with
// the written file, and removes the read-back file on every way out. started
// runs once the read job has started.
ReadBackOutcome ReadBackStep(TUSB_CAN& worker, uint8_t section, const std::filesystem::path& written,
                             const std::filesystem::path& wanted, IMessagePump& pump, ISleeper& sleeper,
                             IStatusSink& sink, const std::function<void()>& started = {});

}  // namespace can_updater
