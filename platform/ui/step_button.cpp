/*
 * Fixes the two button kinds to the sizes in the header; the picture button's icon is 36 pixels
 * (50 − 14), leaving 7 on each side.
 */
#include "platform/ui/step_button.h"

namespace platform::ui {

StepButton::StepButton(QWidget* parent) : QPushButton(parent) {
  setFixedSize(kWidth, kHeight);
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
}

PictureButton::PictureButton(const QIcon& icon, QWidget* parent) : QPushButton(parent) {
  setFixedSize(kSize, kSize);
  setIcon(icon);
  setIconSize(QSize(kSize - 14, kSize - 14));
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
}

}  // namespace platform::ui
