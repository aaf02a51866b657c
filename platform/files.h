// File operations the program shares: bounded reads, atomic writes, plain
// file names and sorted folder listings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file a write left beside its targets because its clean-up could not
// remove it or put it back, and what it holds.
struct LeftOverFile {
  enum class Holds {
    kTemporary,   // the new bytes for target, or a part of them, never put there
    kOldFile,     // target's old file, kept aside
    kSecondName,  // a second name (a hard link) of the file at target
    kEmpty,       // an empty file the write made: a reserved name, or target itself where none was
    kNewFile,     // target itself, new where none was
  };
  std::filesystem::path path;
  Holds holds;
  std::filesystem::path target;
};

class FileError : public std::runtime_error {
 public:
  FileError(std::filesystem::path path, int error_number, std::string step,
            std::vector<LeftOverFile> left_over = {});
  const std::filesystem::path& path() const { return path_; }
  int error_number() const { return error_number_; }
  const std::string& step() const { return step_; }
  // Files the clean-up after the failure could not remove or put back; the
  // message names each and what it holds.
  const std::vector<LeftOverFile>& left_over() const { return left_over_; }

 protected:
  // The message begins with lead.
  FileError(std::string lead, std::filesystem::path path, int error_number, std::string step,
            std::vector<LeftOverFile> left_over);

 private:
  std::filesystem::path path_;
  int error_number_;
  std::string step_;
  std::vector<LeftOverFile> left_over_;
};

// WriteFilesAtomic wrote every file, but a file it no longer needs could not
// be removed (step "remove"): an old file kept aside, or a second name of a
// new file. path() is the first, left_over() every one.
class LeftOverFileError : public FileError {
 public:
  using FileError::FileError;
};

// WriteFilesAtomic failed and its clean-up could not put every target back.
// targets() says, for every target in the order given, what it holds now, and
// the message begins with it ("<path>" is new and its old file is kept as
// "<kept>", "<path>" is as it was: Cannot ...).
class PartWrittenFileError : public FileError {
 public:
  enum class Holds {
    kAsBefore,  // what it held before the write: its old file, or none where none was
    kNew,       // the new bytes; its old file, if any, is kept as kept
    kMissing,   // no file: its old file is kept as kept
    kEmpty,     // an empty file the write made where none was
  };
  struct Target {
    std::filesystem::path path;
    Holds holds;
    std::filesystem::path kept;  // where its old file is when not at path, else empty; in left_over() too
  };

  PartWrittenFileError(std::filesystem::path path, int error_number, std::string step,
                       std::vector<LeftOverFile> left_over, std::vector<Target> targets);
  const std::vector<Target>& targets() const { return targets_; }
  // Whether a target holds its new file: the write went through in part.
  bool AnyNew() const;

 private:
  std::vector<Target> targets_;
};

// Largest file any reader takes in: project files, GSD and language files are
// a few hundred kilobytes at most.
inline constexpr std::size_t kMaxReadBytes = 64u << 20;

// The whole file; throws FileError when it cannot be read or is larger than max_bytes.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t max_bytes = kMaxReadBytes);
// The same for a regular file (symbolic links followed); nothing when none is
// there: no file, a folder, a device.
std::optional<std::string> ReadRegularFileBytes(const std::filesystem::path& path,
                                                std::size_t max_bytes = kMaxReadBytes);

// Writes through a temporary file in the same folder, then renames it over the
// target. On failure the old file is untouched and FileError is thrown. Where
// the folder keeps no Unix modes, the file has the mode the folder gives.
void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

struct FileBytes {
  std::filesystem::path target;
  std::string_view bytes;
};

// Writes several files as one: every temporary file is written whole before
// any is renamed over its target, and each file replaced is kept aside until
// every rename has succeeded; a target that was not there is filled only
// while it still is not (a file found there then is kept aside too). Works
// also where the folder takes no links, or no rename that must not replace.
// On any failure the targets are put back as they were (one that did not
// exist does not exist), no temporary file is left, and FileError is thrown,
// its step the one that failed ("examine", "create", "set the mode of",
// "write", "flush", "close", "reserve", "move aside", "fill", "link", "claim"
// or "replace"). No old file is lost: a file the clean-up could not remove or
// put back stays and is named in left_over() with what it holds (a temporary
// file, an old file, a second name of a target), and where a target is left not
// as it was (new, or missing with its old file kept under another name) the
// error is a PartWrittenFileError. The clean-up removes only files this write
// made, as long as no other program replaces a target while it runs.
// When every new file stands but a file the write no longer needs cannot be
// removed (an old file, a second name of a new one), LeftOverFileError names it.
void WriteFilesAtomic(std::span<const FileBytes> files);

// Test seam for the atomic writes: called before each system call that may
// fail, with its step and the target it serves; a non-zero result makes the
// call fail with that error number. Null (the default): no faults. Steps:
// "examine" (stat), "create", "set the mode of", "write", "flush", "close",
// "replace" (the rename over the target), "remove temporary"; in a write of
// several files also "reserve" (the name an old file is kept under), "remove
// reserved", "link", "move aside" (the rename where no link is taken), "fill"
// (the rename that must not replace), "link new" (the link where that rename
// is refused), "claim" (the empty file where neither is taken), "put back",
// "remove kept" and "remove new" (a target that did not exist before).
using FileFault = std::function<int(std::string_view step, const std::filesystem::path& target)>;
void SetFileFaultForTests(FileFault fault);

// Copies source over target (replacing it) through WriteFileAtomic.
void CopyFileSafe(const std::filesystem::path& source, const std::filesystem::path& target);

// A name that may become one path component here and on the Windows machines
// that share projects: not empty, not "." or "..", no leading or trailing
// blank, no '/', '\', control character or any of : * ? " < > |.
bool IsPlainFileName(std::string_view name);

bool IsFolder(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);

// Whether nothing is at that path (ENOENT). Any other trouble (no permission,
// a file where a folder should be, an I/O error) is not "missing": the reader
// that goes on reports it.
bool IsMissing(const std::filesystem::path& path);

// Names of the sub-folders or regular files of a folder (symbolic links
// followed), sorted ignoring case; empty when the folder cannot be read.
std::vector<std::string> ListSubfolders(const std::filesystem::path& folder);
std::vector<std::string> ListFiles(const std::filesystem::path& folder);

// The regular file of that name in the folder: the exact name first, else the
// first whose name matches ignoring case. Only plain names are looked up.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace platform
