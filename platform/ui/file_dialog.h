// Open and save dialogs. Qt's own overwrite question is off: where a file may
// be replaced, the caller asks its own question. Tests queue the answers.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace platform::ui {

struct FileDialogRequest {
  std::string title;
  std::filesystem::path folder;  // initial folder
  std::string filter;            // Qt filter text, e.g. "CSV (MS-DOS) (*.csv)"
  std::string default_suffix;    // appended by the dialog when the name has none; empty for none
};

// The chosen path, or nothing when the user cancels.
std::optional<std::filesystem::path> GetSaveFileName(QWidget* parent, const FileDialogRequest& request);
std::optional<std::filesystem::path> GetOpenFileName(QWidget* parent, const FileDialogRequest& request);

// While one exists, dialogs are not shown: each takes the next queued answer
// (cancel when the queue is empty) and the request is kept.
class FileDialogRecorder {
 public:
  FileDialogRecorder();
  ~FileDialogRecorder();
  FileDialogRecorder(const FileDialogRecorder&) = delete;
  FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

  void QueueAnswer(std::optional<std::filesystem::path> answer) { answers_.push_back(std::move(answer)); }
  const std::deque<FileDialogRequest>& requests() const { return requests_; }

  std::optional<std::filesystem::path> Take(const FileDialogRequest& request);

 private:
  std::deque<std::optional<std::filesystem::path>> answers_;
  std::deque<FileDialogRequest> requests_;
  FileDialogRecorder* previous_;
};

}  // namespace platform::ui
