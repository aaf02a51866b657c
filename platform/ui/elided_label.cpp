#include "platform/ui/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace platform::ui {
namespace {

// Rich text, so that the tooltip wraps its lines; blanks kept as they are.
QString WrappedTip(const QString& text) {
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent, int left, int top, int width) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setFixedWidth(width);
  move(left, top);
}

QString ElidedLabel::ShownText() const {
  // The label's own size hint, kept until the text or font change, spares a
  // layout of the text at each paint where it fits, as most do.
  if (QLabel::sizeHint().width() <= width()) return text();
  const int room = contentsRect().width() - 2 * margin();
  return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

QSize ElidedLabel::sizeHint() const { return {maximumWidth(), QLabel::sizeHint().height()}; }

QSize ElidedLabel::minimumSizeHint() const { return sizeHint(); }

bool ElidedLabel::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    if (Cut()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), WrappedTip(text()), this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const int align = QStyle::visualAlignment(layoutDirection(), alignment());
  style()->drawItemText(&painter, room, align, palette(), isEnabled(), ShownText(), foregroundRole());
}

}  // namespace platform::ui
