// A one-line label in a room of fixed width, for texts of any length (lists of
// bytes, names from files, texts of any language): it shows as much of its
// text as fits, cut with "…", and while cut, its whole text as its tooltip,
// wrapped into lines. text() is always the whole text.
#pragma once

#include <QLabel>

namespace platform::ui {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  ElidedLabel(QWidget* parent, int left, int top, int width);

  // What it paints: the text, or its start cut with "…".
  QString ShownText() const;
  bool Cut() const { return ShownText() != text(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::ui
