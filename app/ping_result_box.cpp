/*
 * Builds the outcome box once and lets callers refill it. The constructor stacks three pictures in
 * the same spot, a message label and an OK button that accepts. Prepare then shows only the
 * picture matching Tipo and sets the message and caption before each showing.
 */
#include "app/ping_result_box.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/first_show.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/title_panel.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 120;

QLabel* NewPicture(QWidget* parent, QStyle::StandardPixmap picture) {
  auto* label = new QLabel(parent);
  label->setGeometry(16, 16, 48, 48);
  // The pixmap is only set when the label is first shown, so the icon comes from the parent's
  // style as it stands then; it is drawn at 48 by 48.
  platform::ui::AtFirstShow(label, [parent, label, picture] {
    label->setPixmap(parent->style()->standardIcon(picture).pixmap(48, 48));
  });
  return label;
}

}  // namespace

TFPing::TFPing(QWidget* parent) : QDialog(parent) {
  setFixedSize(kWidth, kHeight);
  platform::ui::ApplyFormColours(this);
  I_P_F = NewPicture(this, QStyle::SP_DialogApplyButton);
  I_P_NF = NewPicture(this, QStyle::SP_MessageBoxWarning);
  I_P_E = NewPicture(this, QStyle::SP_MessageBoxCritical);
  Label1 = platform::ui::NewLabel(this, 80, 32);
  Btn_OK = new QPushButton(QStringLiteral("OK"), this);
  // Centred on the bottom row: (300 - 90) / 2 = 105 from the left and 120 - 36 = 84 from the top.
  Btn_OK->setGeometry((kWidth - 90) / 2, kHeight - 36, 90, 26);
  Btn_OK->setDefault(true);
  connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFPing::Prepare(int Tipo, const std::string& Titolo, const std::string& Messaggio) {
  I_P_F->setVisible(Tipo == 0);
  I_P_NF->setVisible(Tipo == 1);
  I_P_E->setVisible(Tipo == 2);
  platform::ui::SetLabel(Label1, platform::ui::Q(Messaggio));
  setWindowTitle(platform::ui::Q(Titolo));
}
