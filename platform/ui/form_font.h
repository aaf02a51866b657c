// The font of every window. The forms are laid out in pixels for an 8-point
// font at 96 dots per inch, so the font is given in pixels too (11, as 8
// points at 96 dpi round), and keeps the layouts whatever the screen's dpi.
#pragma once

#include <QFont>
#include <QString>

class QPushButton;

namespace platform::ui {

inline constexpr int kFormFontPixels = 11;

// The sans-serif face that the project's packages install, at the form size.
QFont FormFont(const QString& family = QStringLiteral("DejaVu Sans"));

// Makes FormFont the application's font: every window that sets none takes it.
void UseFormFont();

// The width the style leaves a button's caption inside its frame, beside its
// icon and its menu indicator.
int CaptionRoom(const QPushButton* button);

// A button of a fixed size whose caption would end inside it takes the
// largest smaller font in which the caption fits.
void FitCaptionFont(QPushButton* button);

}  // namespace platform::ui
