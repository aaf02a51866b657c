#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/file_place.h"
#include "platform/text.h"

namespace platform {
namespace fs = std::filesystem;
using Holds = PartWrittenFileError::Holds;

namespace {

using What = LeftOverFile::Holds;

std::string QuotedPath(const fs::path& path) { return Quoted(path.string()); }

std::string WhatItHolds(const LeftOverFile& file) {
  switch (file.holds) {
    case What::kTemporary:
      return "a temporary file for " + QuotedPath(file.target);
    case What::kOldFile:
      return "the old file of " + QuotedPath(file.target);
    case What::kSecondName:
      return "a second name of " + QuotedPath(file.target);
    case What::kEmpty:
      return file.path == file.target ? "an empty file where none was" : "an empty file";
    case What::kNewFile:
      break;
  }
  return "a new file where none was";
}

// The file in quotation marks and, when it is left over, what it holds.
std::string Named(const fs::path& path, const std::vector<LeftOverFile>& left_over) {
  const auto it = std::find_if(left_over.begin(), left_over.end(), [&](const auto& file) { return file.path == path; });
  return QuotedPath(path) + (it == left_over.end() ? "" : " (" + WhatItHolds(*it) + ")");
}

std::string Describe(const fs::path& path, int error_number, const std::string& step,
                     const std::vector<LeftOverFile>& left_over) {
  std::string text = "Cannot " + step + " " + Named(path, left_over);
  if (error_number != 0) text += ": " + std::string(std::strerror(error_number));
  const char* separator = "; left over: ";
  for (const LeftOverFile& file : left_over) {
    if (file.path == path) continue;
    text += separator + Named(file.path, left_over);
    separator = ", ";
  }
  return text;
}

// What each target of a pair the clean-up could not put back holds ("<path>"
// is new, "<path>" is as it was), so the files are not taken for a pair.
std::string WhatEachHolds(const std::vector<PartWrittenFileError::Target>& targets) {
  std::string text;
  for (const auto& [path, holds, kept] : targets) {
    if (!text.empty()) text += ", ";
    text += QuotedPath(path) + " ";
    text += holds == Holds::kNew        ? "is new"
            : holds == Holds::kAsBefore ? "is as it was"
            : holds == Holds::kMissing  ? "is missing"
                                        : "is an empty file where none was";
    if (!kept.empty()) text += " and its old file is kept as " + QuotedPath(kept);
  }
  return text;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void FsyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename has happened already
  ::close(fd);
}

// Each folder of the files once.
void FsyncFolders(std::span<const FileBytes> files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path folder = files[i].target.parent_path();
    const auto same = [&](const FileBytes& file) { return file.target.parent_path() == folder; };
    if (std::none_of(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(i), same)) FsyncFolder(folder);
  }
}

std::vector<std::string> List(const fs::path& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return names;
  for (const fs::directory_entry& entry : it) {
    std::error_code type_ec;
    const bool match = folders ? entry.is_directory(type_ec) : entry.is_regular_file(type_ec);
    if (match && !type_ec) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
  return names;
}

}  // namespace

FileError::FileError(fs::path path, int error_number, std::string step, std::vector<LeftOverFile> left_over)
    : FileError("", std::move(path), error_number, std::move(step), std::move(left_over)) {}

FileError::FileError(std::string lead, fs::path path, int error_number, std::string step,
                     std::vector<LeftOverFile> left_over)
    : std::runtime_error(lead + Describe(path, error_number, step, left_over)),
      path_(std::move(path)),
      error_number_(error_number),
      step_(std::move(step)),
      left_over_(std::move(left_over)) {}

PartWrittenFileError::PartWrittenFileError(fs::path path, int error_number, std::string step,
                                           std::vector<LeftOverFile> left_over, std::vector<Target> targets)
    : FileError(WhatEachHolds(targets) + ": ", std::move(path), error_number, std::move(step), std::move(left_over)),
      targets_(std::move(targets)) {}

bool PartWrittenFileError::AnyNew() const {
  return std::any_of(targets_.begin(), targets_.end(),
                     [](const Target& target) { return target.holds == Holds::kNew; });
}

namespace {

// Reads an open file to its end and closes it; a regular file of known size
// takes one read. Throws FileError naming path.
std::string ReadOpened(int fd, const fs::path& path, std::size_t max_bytes, const struct stat& info) {
  const auto fail = [&](int error_number) {
    ::close(fd);
    throw FileError(path, error_number, "read");
  };
  // The size is a guide only: kernel files give 0 or 4096 whatever they hold.
  const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
  const auto size = static_cast<std::size_t>(sized ? info.st_size : 0);
  // One byte more than the size: a file that grew since is still seen whole.
  std::string data(std::min(sized ? size + 1 : 4096, max_bytes + 1), '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(std::min(2 * data.size(), max_bytes + 1));
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > max_bytes) fail(EFBIG);
    if (sized && used == size) break;  // a short read at the size fstat gave is the end
  }
  ::close(fd);
  data.resize(used);
  return data;
}

}  // namespace

std::string ReadFileBytes(const fs::path& path, std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, errno, "open");
  struct stat info {};
  if (::fstat(fd, &info) != 0) info.st_mode = 0;  // read it all the same, size unknown
  return ReadOpened(fd, path, max_bytes, info);
}

std::optional<std::string> ReadRegularFileBytes(const fs::path& path, std::size_t max_bytes) {
  // Opening a FIFO must not wait for a writer, nor a terminal become ours.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (!IsFile(path)) return std::nullopt;
    throw FileError(path, err, "open");
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return ReadOpened(fd, path, max_bytes, info);
}

namespace {

FileFault& InstalledFault() {
  static FileFault fault;
  return fault;
}

// True, with errno set, when the test seam fails this step.
bool Injected(std::string_view step, const fs::path& target) {
  const FileFault& fault = InstalledFault();
  const int error_number = fault ? fault(step, target) : 0;
  if (error_number != 0) errno = error_number;
  return error_number != 0;
}

// Whether the seam or the system removed file; one already gone counts.
bool Removed(std::string_view step, const fs::path& target, const std::string& file) {
  return !Injected(step, target) && (::unlink(file.c_str()) == 0 || errno == ENOENT);
}

// Files a clean-up could not remove, with the error of the first.
struct LeftOver {
  std::vector<LeftOverFile> files;
  int error_number = 0;

  void Add(const std::string& file, int err, What holds, const fs::path& target) {
    if (files.empty()) error_number = err;
    files.push_back({file, holds, target});
  }
  // What the files left for target hold, from one kind to another.
  void Retell(const fs::path& target, What from, What to) {
    for (LeftOverFile& file : files) {
      if (file.target == target && file.holds == from) file.holds = to;
    }
  }
  // Removes a file the write made or kept; false when it stays, named.
  bool Remove(std::string_view step, const fs::path& target, const std::string& file, What holds) {
    if (Removed(step, target, file)) return true;
    Add(file, errno, holds, target);
    return false;
  }
};

// A call the file system does not offer, rather than one that failed: a mode
// change where no Unix modes are kept (ENOSYS on a FUSE FAT, EPERM on vfat,
// EOPNOTSUPP, the same number as ENOTSUP), a hard link (EPERM on FAT,
// EOPNOTSUPP elsewhere).
bool Unsupported(int error_number) {
  return error_number == EPERM || error_number == ENOSYS || error_number == EOPNOTSUPP;
}
// The same for a rename that must not replace: EINVAL on FUSE and some file
// systems, ENOSYS on older kernels.
bool Refused(int error_number) { return error_number == EINVAL || Unsupported(error_number); }

// Writes bytes into a fresh temporary file beside target, flushed, closed and
// with the mode target should have, where the folder keeps modes; returns its
// name. On failure the temporary file is removed (or named as left over) and
// FileError names target.
std::string WriteTemporary(const fs::path& target, std::string_view bytes) {
  std::string temp = target.string() + ".XXXXXX";
  const int fd = Injected("create", target) ? -1 : ::mkstemp(temp.data());  // same folder: the rename stays atomic
  if (fd < 0) throw FileError(target, errno, "create");

  int err = 0;
  const char* step = nullptr;
  const auto check = [&](bool ok, const char* what) {
    if (!ok && step == nullptr) {
      err = errno;
      step = what;
    }
  };
  // A fresh mkstemp file is 0600: keep the mode of the file it replaces, or
  // give a new file what an ordinary create would.
  struct stat old_stat {};
  const bool old_file = !Injected("examine", target) && ::stat(target.c_str(), &old_stat) == 0;
  const mode_t mode = old_file ? (old_stat.st_mode & 07777) : (0666 & ~CurrentUmask());
  const bool moded = !Injected("set the mode of", target) && ::fchmod(fd, mode) == 0;
  check(moded || Unsupported(errno), "set the mode of");  // unsupported: the file has the mode the folder gives
  for (std::size_t done = 0; step == nullptr && done < bytes.size();) {
    const ssize_t n = Injected("write", target) ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    check(n > 0, "write");
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (step == nullptr) check(!Injected("flush", target) && ::fsync(fd) == 0, "flush");
  const bool closed = ::close(fd) == 0;  // a late write error can surface here
  check(closed && !Injected("close", target), "close");
  if (step != nullptr) {
    LeftOver left;
    left.Remove("remove temporary", target, temp, What::kTemporary);
    throw FileError(target, err, step, std::move(left.files));
  }
  return temp;
}

bool Rename(const std::string& temp, const fs::path& target) {
  return !Injected("replace", target) && ::rename(temp.c_str(), target.c_str()) == 0;
}

// A step of WriteFilesAtomic that failed, by the name its error gives.
struct Failure {
  const char* step = nullptr;  // null: none failed
  int error_number = 0;
};
Failure Failed(const char* step) { return {step, errno}; }

// One target of WriteFilesAtomic and how far its write got.
struct Step {
  std::string temp;        // the new file's temporary name, "" once gone
  std::string kept;        // where the old file also stands, "" when none was kept
  bool linked = false;     // ... and still at the target (a link, not moved)
  bool made = false;       // the target holds a file this write put where none was
  bool installed = false;  // the new file stands at the target
};

// Keeps the old file at target under a reserved name of its own: a hard link
// leaves it at its name meanwhile; where that fails (FAT takes no links), it
// is renamed aside instead. On failure nothing is kept.
Failure KeepAside(const fs::path& target, Step& step, LeftOver& left) {
  step.kept = target.string() + ".XXXXXX";
  const int fd = Injected("reserve", target) ? -1 : ::mkstemp(step.kept.data());  // reserves the name
  if (fd < 0) {
    step.kept.clear();
    return Failed("reserve");
  }
  ::close(fd);
  // A link needs the name free; a rename aside takes the reserved file's place.
  const bool freed = Removed("remove reserved", target, step.kept);
  step.linked = freed && !Injected("link", target) && ::link(target.c_str(), step.kept.c_str()) == 0;
  if (!step.linked && (Injected("move aside", target) || ::rename(target.c_str(), step.kept.c_str()) != 0)) {
    const Failure failure = Failed("move aside");
    if (!freed) left.Add(step.kept, failure.error_number, What::kEmpty, target);  // the reserved name
    step.kept.clear();
    return failure;
  }
  return {};
}

// Puts the new file at a target that looked free without replacing a file
// there after all (the look erred, or another program has made one since):
// EEXIST then, with nothing changed. On failure made and installed say what
// stands at the target.
Failure FillFree(const fs::path& target, Step& step, LeftOver& left) {
  if (!Injected("fill", target) &&
      ::renameat2(AT_FDCWD, step.temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    step.made = step.installed = true;
    step.temp.clear();
    return {};
  }
  if (!Refused(errno)) return Failed("fill");
  // Without that rename (FUSE, NFS, older kernels) a link, which a file there fails too.
  if (!Injected("link new", target) && ::link(step.temp.c_str(), target.c_str()) == 0) {
    step.made = step.installed = true;
    // Named if it stays: the new file stands all the same.
    left.Remove("remove temporary", target, step.temp, What::kSecondName);
    step.temp.clear();
    return {};
  }
  if (!Refused(errno)) return Failed("link");
  // Neither: an empty file made only where none is holds the name, and the
  // rename then replaces just that. The window left: a file another program
  // renames onto the name in between is replaced and lost. That program
  // replaced a file itself (ours), so no file that stood before is lost.
  const int fd = Injected("claim", target) ? -1 : ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failed("claim");
  ::close(fd);
  step.made = true;
  if (!Rename(step.temp, target)) return Failed("replace");
  step.installed = true;
  step.temp.clear();
  return {};
}

}  // namespace

void SetFileFaultForTests(FileFault fault) { InstalledFault() = std::move(fault); }

void WriteFileAtomic(const fs::path& target, std::string_view bytes) {
  const std::string temp = WriteTemporary(target, bytes);
  if (!Rename(temp, target)) {
    const int err = errno;
    LeftOver left;
    left.Remove("remove temporary", target, temp, What::kTemporary);
    throw FileError(target, err, "replace", std::move(left.files));
  }
  FsyncFolder(target.parent_path());
}

void WriteFilesAtomic(std::span<const FileBytes> files) {
  std::vector<Step> steps(files.size());
  LeftOver left;
  // Puts every target back as it was, as far as it can, and says what each holds.
  const auto undo = [&] {
    std::vector<PartWrittenFileError::Target> outcome;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const Step& step = steps[i];
      const fs::path& target = files[i].target;
      PartWrittenFileError::Target now{target, Holds::kAsBefore, {}};
      if (!step.temp.empty()) left.Remove("remove temporary", target, step.temp, What::kTemporary);
      if (!step.kept.empty() && step.linked && !step.installed) {
        left.Remove("remove kept", target, step.kept, What::kSecondName);  // the target never left the old file
      } else if (!step.kept.empty()) {
        if (Injected("put back", target) || ::rename(step.kept.c_str(), target.c_str()) != 0) {
          left.Add(step.kept, errno, What::kOldFile, target);  // the old file stays there, not lost
          now.holds = step.installed ? Holds::kNew : Holds::kMissing;
          now.kept = step.kept;
        }
      } else if (step.made) {
        if (left.Remove("remove new", target, target.string(), step.installed ? What::kNewFile : What::kEmpty)) {
          // A name a link left is now the new bytes' only one.
          left.Retell(target, What::kSecondName, What::kTemporary);
        } else {
          now.holds = step.installed ? Holds::kNew : Holds::kEmpty;
        }
      }
      outcome.push_back(std::move(now));
    }
    FsyncFolders(files);
    return outcome;
  };
  // Undoes the write and throws the error of the step that failed, saying
  // what each target holds where one is not as it was.
  const auto fail = [&](const fs::path& target, int error_number, const std::string& step) {
    std::vector<PartWrittenFileError::Target> outcome = undo();
    if (std::any_of(outcome.begin(), outcome.end(), [](const auto& t) { return t.holds != Holds::kAsBefore; })) {
      throw PartWrittenFileError(target, error_number, step, std::move(left.files), std::move(outcome));
    }
    throw FileError(target, error_number, step, std::move(left.files));
  };
  try {
    for (std::size_t i = 0; i < files.size(); ++i) steps[i].temp = WriteTemporary(files[i].target, files[i].bytes);
  } catch (const FileError& error) {
    left.files = error.left_over();
    fail(error.path(), error.error_number(), error.step());
  } catch (...) {
    undo();
    throw;
  }
  // A folder in a target's place is refused before any file is moved.
  for (const FileBytes& file : files) {
    struct stat st {};
    if (!Injected("examine", file.target) && ::stat(file.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      fail(file.target, EISDIR, "replace");
    }
  }
  // Each old file is kept aside until every new file stands, and a failure
  // puts it back; a target that did not exist is removed again. The clean-up
  // takes it that no other program replaces a target while this runs; what it
  // guards against is a file appearing where none was seen.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path& target = files[i].target;
    Step& step = steps[i];
    Failure failure;
    struct stat st {};
    bool there = !Injected("examine", target) && ::lstat(target.c_str(), &st) == 0;
    if (!there && errno != ENOENT) {
      failure = Failed("examine");  // a file may be there: replaced without a copy kept, a failure later would lose it
    } else if (!there && (failure = FillFree(target, step, left)).error_number == EEXIST && !step.made) {
      there = true;  // kept aside as any old file, so a failure puts it back
      failure = {};
    }
    if (there && (failure = KeepAside(target, step, left)).step == nullptr) {
      if (Rename(step.temp, target)) {
        step.installed = true;
        step.temp.clear();
      } else {
        failure = Failed("replace");
      }
    }
    if (failure.step != nullptr) fail(target, failure.error_number, failure.step);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!steps[i].kept.empty()) left.Remove("remove kept", files[i].target, steps[i].kept, What::kOldFile);
  }
  FsyncFolders(files);
  if (!left.files.empty()) {
    const fs::path first = left.files.front().path;
    throw LeftOverFileError(first, left.error_number, "remove", std::move(left.files));
  }
}

void CopyFileSafe(const fs::path& source, const fs::path& target) {
  WriteFileAtomic(target, ReadFileBytes(source));
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) return false;
    if (std::strchr("/\\:*?\"<>|", ch) != nullptr) return false;
  }
  return true;
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsMissing(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

std::vector<std::string> ListSubfolders(const fs::path& folder) { return List(folder, true); }
std::vector<std::string> ListFiles(const fs::path& folder) { return List(folder, false); }

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  const fs::path exact = folder / fs::path(std::string(name));
  if (IsFile(exact)) return exact;
  for (const std::string& candidate : ListFiles(folder)) {
    if (EqualsNoCase(candidate, name)) return folder / candidate;
  }
  return std::nullopt;
}

}  // namespace platform
