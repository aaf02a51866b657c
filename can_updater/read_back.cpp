/*
 * Names, creates and verifies read-back files. A timestamp from the local clock goes into each
 * name, and the file is created exclusively, with numbered fallbacks on a clash. The read step
 * starts the worker's section read, waits for it, and compares the result with the written file.
 */
#include "can_updater/read_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "can_updater/compare_file.h"
#include "can_updater/job_waits.h"
#include "can_updater/usb_can.h"

namespace can_updater {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxClashes = 100;

// Removes the read-back file when the read step ends, whichever way.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(const fs::path& file) : file_(file) {}
  ~RemoveOnExit() {
    if (!file_.empty()) ::unlink(file_.c_str());
  }
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;

 private:
  // A reference, not a copy: the destructor sees whatever name the owning path holds at scope
  // exit, and an empty name means nothing is removed.
  const fs::path& file_;
};

}  // namespace

std::string ReadBackTimestamp(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  std::string text;
  for (const int part : {year, month, day, hour, minute, second, millisecond}) text += std::to_string(part);
  return text;
}

std::string ReadBackTimestampNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // The milliseconds come from the same system-clock reading as the seconds.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ReadBackTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec, static_cast<int>(millis));
}

fs::path FirmwareReadBackPath(const fs::path& firmware_file, std::string_view timestamp) {
  return firmware_file.parent_path() / ("USB" + std::string(timestamp) + ".b79");
}

fs::path ManualFirmwareReadBackPath(const fs::path& program_folder, std::string_view timestamp) {
  return program_folder / "MASTER" / ("Sim48xxx" + std::string(timestamp) + ".b79");
}

fs::path ImageReadBackPath(std::string_view prefix, std::string_view image, std::string_view timestamp) {
  // Plain concatenation with no path separator: prefix "/p/proj" and image "bank.bin" give
  // "/p/projbank.binParGen_" followed by the timestamp and ".b79".
  return fs::path(std::string(prefix) + std::string(image) + "ParGen_" + std::string(timestamp) + ".b79");
}

int CreateReadBackFile(const fs::path& wanted, fs::path& created) {
  for (int clash = 0; clash < kMaxClashes; ++clash) {
    fs::path name = wanted;
    if (clash > 0) {
      // On the first clash "USB123.b79" becomes "USB123_1.b79"; the last name tried ends in "_99".
      name.replace_filename(wanted.stem().string() + "_" + std::to_string(clash) + wanted.extension().string());
    }
    // O_EXCL: an existing name, a link included, is a clash, never opened.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = name;
      return fd;
    }
    // Any failure other than an existing name ends the search at once.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

ReadBackOutcome ReadBackStep(TUSB_CAN& worker, uint8_t section, const fs::path& written, const fs::path& wanted,
                             IMessagePump& pump, ISleeper& sleeper, IStatusSink& sink,
                             const std::function<void()>& started) {
  struct stat st {};
  // stat follows links here; only a regular file whose size fits in int is read back, since the
  // size is passed on as int.
  if (::stat(written.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 0x7FFFFFFF) {
    return ReadBackOutcome::kRefused;
  }
  fs::path created;
  // The guard is bound to created before read_mem_prg is given it, so on any return it removes
  // whatever name that call leaves there.
  const RemoveOnExit remove(created);
  if (worker.read_mem_prg(section, static_cast<int>(st.st_size), wanted, created) != kJobStarted) {
    return ReadBackOutcome::kRefused;
  }
  if (started) started();
  if (WaitBlockJob(worker, pump, sleeper, sink) != JobResult::kDone) return ReadBackOutcome::kFailed;
  const bool equal = Confronta_File(written, created);  // deletes the read-back
  // Confronta_File has already deleted the file; clearing the name stops the guard from unlinking
  // that path again.
  created.clear();
  return equal ? ReadBackOutcome::kEqual : ReadBackOutcome::kDifferent;
}

}  // namespace can_updater
