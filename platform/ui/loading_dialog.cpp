/*
 * A dialog that loads its contents through FormShow before showing, either in exec or on a show
 * from code. A failed load rejects the dialog. load_failed_ keeps the last result for
 * RejectIfLoadFailed. loaded_for_show_ stops the show that exec causes from loading a second time.
 * Saved turns a FileError from save into an error box and false.
 */
#include "platform/ui/loading_dialog.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QShowEvent>

#include "platform/files.h"
#include "platform/ui/message_box.h"

namespace platform::ui {

LoadingDialog::LoadingDialog(QWidget* parent, bool centre_on_screen)
    : QDialog(parent), centre_on_screen_(centre_on_screen) {}

bool LoadingDialog::Load() {
  const BoxesOver boxes_over_asker(this, parentWidget());
  load_failed_ = !FormShow();
  return !load_failed_;
}

bool LoadingDialog::RejectIfLoadFailed() {
  if (load_failed_) reject();
  return load_failed_;
}

bool LoadingDialog::Saved(const std::function<void()>& save) {
  try {
    save();
  } catch (const platform::FileError& error) {
    ErrorBox(this, error.what());
    return false;
  }
  return true;
}

int LoadingDialog::exec() {
  if (!Load()) {
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  loaded_for_show_ = true;
  const int result = QDialog::exec();
  loaded_for_show_ = false;
  return result;
}

void LoadingDialog::showEvent(QShowEvent* event) {
  if (centre_on_screen_ && !event->spontaneous()) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // Centred on the primary screen's free area before the base class shows it.
      move(screen->availableGeometry().center() - rect().center());
    }
  }
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  if (loaded_for_show_) {
    loaded_for_show_ = false;
    return;
  }
  // The reject is queued, so it runs after this show event is done.
  if (!Load()) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

}  // namespace platform::ui
