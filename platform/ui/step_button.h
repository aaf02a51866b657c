// The configurator's picture buttons: the 170 x 36 step buttons with their
// caption on the left, and the 50 x 50 buttons that show only a picture and a hint.
#pragma once

#include <QPushButton>

namespace platform::ui {

class StepButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kWidth = 170;
  static constexpr int kHeight = 36;

  explicit StepButton(QWidget* parent = nullptr);
};

class PictureButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kSize = 50;

  PictureButton(const QIcon& icon, QWidget* parent = nullptr);
};

}  // namespace platform::ui
