/*
 * Builds the application's form font at a fixed pixel size. It also shrinks a button's caption
 * font until the text fits the room the style leaves inside the frame.
 */
#include "platform/ui/form_font.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform::ui {
namespace {

constexpr int kSmallestPixels = 7;

// Exposes QPushButton's protected initStyleOption, so CaptionRoom can fill an option as the button
// itself would.
struct ButtonOption : QPushButton {
  using QPushButton::initStyleOption;
};

}  // namespace

int CaptionRoom(const QPushButton* button) {
  QStyleOptionButton option;
  (button->*(&ButtonOption::initStyleOption))(&option);
  int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
  if (!button->icon().isNull()) room -= option.iconSize.width() + 4;
  if (button->menu() != nullptr) room -= button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
  return room;
}

QFont FormFont(const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kFormFontPixels);
  return font;
}

void UseFormFont() { QApplication::setFont(FormFont()); }

void FitCaptionFont(QPushButton* button) {
  QFont font = button->font();
  int pixels = QFontInfo(font).pixelSize();
  const int room = CaptionRoom(button);
  // Steps down one pixel at a time and stops at kSmallestPixels even if the caption still
  // overflows; for example, from 11 pixels a caption that fits only at 9 takes two passes.
  while (pixels > kSmallestPixels && QFontMetrics(font).size(Qt::TextShowMnemonic, button->text()).width() > room) {
    font.setPixelSize(--pixels);
  }
  button->setFont(font);
}

}  // namespace platform::ui
