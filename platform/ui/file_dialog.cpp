/*
 * Shows a Qt open or save dialog built from a FileDialogRequest and returns the chosen path,
 * unless a FileDialogRecorder exists. In that case the request is recorded and a queued answer
 * comes back instead. Recorders nest: each new one becomes the current one, and its destructor
 * restores the one before it, so they unwind in reverse order of creation.
 */
#include "platform/ui/file_dialog.h"

#include <QFileDialog>

#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

FileDialogRecorder* g_recorder = nullptr;

std::optional<std::filesystem::path> Run(QWidget* parent, const FileDialogRequest& request, bool save) {
  // With a recorder present no dialog is built, so the parent widget is never used.
  if (g_recorder != nullptr) return g_recorder->Take(request);
  QFileDialog dialog(parent, Q(request.title), QPath(request.folder), Q(request.filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!request.default_suffix.empty()) dialog.setDefaultSuffix(Q(request.default_suffix));
  // A cancel and an accept with no selected file both give nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return PathOf(dialog.selectedFiles().front());
}

}  // namespace

FileDialogRecorder::FileDialogRecorder() : previous_(g_recorder) { g_recorder = this; }
FileDialogRecorder::~FileDialogRecorder() { g_recorder = previous_; }

std::optional<std::filesystem::path> FileDialogRecorder::Take(const FileDialogRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return std::nullopt;
  auto answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::filesystem::path> GetSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return Run(parent, request, true);
}

std::optional<std::filesystem::path> GetOpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return Run(parent, request, false);
}

}  // namespace platform::ui
